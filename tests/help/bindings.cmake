# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The Rust crate (bindings/rust/) and the Go package (bindings/go/) with
# Debian's toolchains, against this build installed into a temporary prefix
# (binding_test.py). They link the archive as kolt-help.pc names it; a
# sanitizer build's archive needs the sanitizers' runtimes, which neither
# toolchain links, so sanitizer builds leave them out, as they leave out
# the Python package.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()

set(KOLT_BINDING_HELP_FILES
  ${CMAKE_CURRENT_LIST_DIR}/../data/tools/showcase.hlp
  ${CMAKE_CURRENT_LIST_DIR}/../data/tools/good.hlp
  ${PROJECT_BINARY_DIR}/examples/helpdesk.hlp)

foreach(language rust go)
  if(language STREQUAL "rust")
    set(name KoltHelpRust.CrateTestsDocsAndExample)
    set(tools /usr/bin/cargo /usr/bin/rustc)
    set(packages "cargo rustc")
  else()
    set(name KoltHelpGo.PackageTestsRaceDetectorAndExample)
    set(tools /usr/bin/go /usr/bin/gofmt)
    set(packages golang-go)
  endif()
  set(missing)
  foreach(tool ${tools})
    if(NOT EXISTS ${tool})
      set(missing ${tool})
    endif()
  endforeach()
  if(missing)
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} -E echo "${missing} is missing: install ${packages}")
    set_tests_properties(${name} PROPERTIES WILL_FAIL TRUE)
    continue()
  endif()
  add_test(NAME ${name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/bindings/binding_test.py
      --language ${language}
      --build-dir ${PROJECT_BINARY_DIR}
      --work-dir ${CMAKE_CURRENT_BINARY_DIR}/binding_test_${language}
      --source-root ${PROJECT_SOURCE_DIR}
      --cmake ${CMAKE_COMMAND}
      --print-declarations $<TARGET_FILE:kolt_help_print_declarations>
      --doc ${PROJECT_SOURCE_DIR}/docs/library.md
      ${KOLT_BINDING_HELP_FILES})
  set_tests_properties(${name} PROPERTIES TIMEOUT 900)
endforeach()
