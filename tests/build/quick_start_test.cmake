# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# cmake -P script: the README's quick start on a machine that has only CMake,
# Ninja and a C++ compiler. The optional packages (GoogleTest, Google
# Benchmark, ncurses, nlohmann-json, cmark-gfm) are hidden from find_package, so that the test means the
# same on a machine where they are installed. Checks that
#   - the release preset configures and builds kolt, kolt-dump, kolt-check and
#     kolt-symbols and compiles the bundled help sources, byte for byte as
#     the kolt under test compiles them, and Inkpad's translations;
#   - kolt-view, kolt-lsp and kolt-import are skipped, each with a message that names the
#     package it needs;
#   - asking for the tests or the benchmarks stops with the Debian package to
#     install.
# SOURCE_ROOT is the tree to build, WORK_DIR a directory of its own, KOLT the
# kolt of the build under test.

function(fail)
  message(FATAL_ERROR "quick start test: ${ARGN}")
endfunction()

function(configure result output build)
  execute_process(
    COMMAND ${CMAKE_COMMAND} --preset release -B ${build}
      -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
      -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
      -DCMAKE_DISABLE_FIND_PACKAGE_Curses=ON
      -DCMAKE_DISABLE_FIND_PACKAGE_nlohmann_json=ON
      -DCMAKE_DISABLE_FIND_PACKAGE_CmarkGfm=ON
      ${ARGN}
    WORKING_DIRECTORY ${SOURCE_ROOT}
    RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
  set(${result} "${code}" PARENT_SCOPE)
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(build ${WORK_DIR}/release)

configure(code text ${build})
if(NOT code EQUAL 0)
  fail("the release preset did not configure:\n${text}")
endif()
foreach(skipped kolt-view:libncurses-dev kolt-lsp:nlohmann-json3-dev kolt-import:libcmark-gfm-extensions-dev)
  string(REPLACE ":" ";" skipped ${skipped})
  list(GET skipped 0 program)
  list(GET skipped 1 package)
  if(NOT text MATCHES "${program} is not built: [^\n]*${package}")
    fail("no message that ${program} is skipped for want of ${package}:\n${text}")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${build}
  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
if(NOT code EQUAL 0)
  fail("the release build failed:\n${text}")
endif()
foreach(program src/kolt tools/dump/kolt-dump tools/symbols/kolt-symbols tools/check/kolt-check
                tools/export/kolt-export tools/po/kolt-po)
  if(NOT EXISTS ${build}/${program})
    fail("the release build made no ${program}")
  endif()
endforeach()
foreach(program tools/view/kolt-view tools/lsp/kolt-lsp tools/import/kolt-import)
  if(EXISTS ${build}/${program})
    fail("${program} was built without its package")
  endif()
endforeach()

# The bundled help files, compiled again by the kolt under test.
foreach(name inkpad kolt-guide)
  set(expected ${WORK_DIR}/${name}.hlp)
  file(RELATIVE_PATH source ${WORK_DIR} ${SOURCE_ROOT}/examples/${name}.txt)
  execute_process(COMMAND ${KOLT} ${source} ${name}.hlp WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE code OUTPUT_QUIET)
  file(SHA256 ${expected} want)
  file(SHA256 ${build}/examples/${name}.hlp got)
  if(NOT code EQUAL 0 OR NOT want STREQUAL got)
    fail("examples/${name}.hlp is not what kolt compiles from examples/${name}.txt")
  endif()
endforeach()

# Inkpad's translations, built as kolt_add_help builds them.
foreach(language de de_CH)
  if(NOT EXISTS ${build}/examples/inkpad.${language}.hlp)
    fail("the release build made no examples/inkpad.${language}.hlp")
  endif()
endforeach()

# Asking for what needs a hidden package names the package to install.
foreach(wanted KOLT_BUILD_TESTS:libgtest-dev KOLT_BUILD_BENCHMARKS:libbenchmark-dev)
  string(REPLACE ":" ";" wanted ${wanted})
  list(GET wanted 0 option)
  list(GET wanted 1 package)
  configure(code text ${WORK_DIR}/${option} -D${option}=ON)
  if(code EQUAL 0)
    fail("${option}=ON configured without ${package}")
  endif()
  string(REPLACE "\n" " " text "${text}")
  if(NOT text MATCHES "Debian package ${package}")
    fail("${option}=ON without ${package} did not name the package:\n${text}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
