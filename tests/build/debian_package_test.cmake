# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# cmake -P script: the Debian package as a packager makes it. Configures the
# package preset (the release build, installed under /usr) in a directory of
# its own, builds it, has CPack make the package, and checks that
#   - lintian finds no error in it (its warnings are shown);
#   - the package holds exactly the files that the install rules install
#     under /usr, with each program's manual page and bash completion, the
#     reader library (archive and shared library) with its headers, CMake
#     package and pkg-config file, its Python package, and the copyright
#     and changelog.
# SOURCE_ROOT is the tree to build, WORK_DIR a directory of its own.
cmake_minimum_required(VERSION 3.25)

function(fail)
  message(FATAL_ERROR "Debian package test: ${ARGN}")
endfunction()

function(run_or_fail what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE text
    ERROR_VARIABLE text)
  if(NOT code EQUAL 0)
    fail("${what} failed (${code}):\n${text}")
  endif()
  set(output "${text}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
set(build ${WORK_DIR}/package)
execute_process(COMMAND ${CMAKE_COMMAND} --preset package -B ${build}
  WORKING_DIRECTORY ${SOURCE_ROOT} RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
if(NOT code EQUAL 0)
  fail("the package preset did not configure:\n${text}")
endif()
run_or_fail("the build" ${CMAKE_COMMAND} --build ${build})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB WORKING_DIRECTORY ${build}
  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
if(NOT code EQUAL 0)
  fail("cpack failed:\n${text}")
endif()
file(GLOB packages ${build}/kolt_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  fail("cpack made ${count} packages, not one: ${packages}")
endif()

# lintian: no error. It runs as the user it is given (root, in CI).
execute_process(COMMAND lintian --no-cfg --fail-on error ${packages}
  RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE text)
message("lintian:\n${text}")
if(NOT code EQUAL 0)
  fail("lintian reports errors:\n${text}")
endif()

# What the package holds, against what the install rules install.
execute_process(COMMAND dpkg-deb --fsys-tarfile ${packages} COMMAND tar -t
  RESULT_VARIABLE code OUTPUT_VARIABLE listing)
string(REPLACE "\n" ";" listing "${listing}")
set(packaged)
foreach(entry ${listing})
  if(entry MATCHES "/$" OR entry STREQUAL "")
    continue()  # directories come with the files in them
  endif()
  string(REGEX REPLACE "^\\./" "" entry "${entry}")
  list(APPEND packaged ${entry})
endforeach()
list(SORT packaged)

set(stage ${WORK_DIR}/stage)
set(ENV{DESTDIR} ${stage})
run_or_fail("installing" ${CMAKE_COMMAND} --install ${build})
unset(ENV{DESTDIR})
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${stage} ${stage}/*)
list(SORT installed)
if(NOT packaged STREQUAL installed)
  set(missing ${installed})
  list(REMOVE_ITEM missing ${packaged})
  set(extra ${packaged})
  list(REMOVE_ITEM extra ${installed})
  fail("the package's files differ from the install rules'.\n"
       "installed, not packaged: ${missing}\npackaged, not installed: ${extra}")
endif()

# What a user of the package finds in it.
execute_process(COMMAND dpkg-architecture -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE triplet
  OUTPUT_STRIP_TRAILING_WHITESPACE)
set(libdir usr/lib/${triplet})
set(required
  usr/bin/kolt usr/bin/kolt-dump usr/bin/kolt-symbols usr/bin/kolt-view
  ${libdir}/libkolt-help.a ${libdir}/libkolt-help.so.1 usr/include/kolt/help_file.h
  usr/include/kolt/help.h usr/lib/python3/dist-packages/kolt_help/__init__.py
  ${libdir}/cmake/kolt/koltConfig.cmake ${libdir}/cmake/kolt/KoltHelp.cmake
  ${libdir}/pkgconfig/kolt-help.pc
  usr/share/doc/kolt/copyright usr/share/doc/kolt/changelog.gz)
foreach(path ${required})
  if(NOT path IN_LIST packaged)
    fail("the package has no ${path}")
  endif()
endforeach()
foreach(path ${packaged})
  if(path MATCHES "^usr/bin/(.*)$")
    set(program ${CMAKE_MATCH_1})
    foreach(companion usr/share/man/man1/${program}.1.gz
                      usr/share/bash-completion/completions/${program})
      if(NOT companion IN_LIST packaged)
        fail("the package has ${path} without ${companion}")
      endif()
    endforeach()
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
