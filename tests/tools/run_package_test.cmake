# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# cmake -P script: installs the kolt build KOLT_BUILD_DIR into a prefix under
# WORK_DIR and builds the consumer project CONSUMER_SOURCE against it with
# find_package(kolt). Then checks that
#   - the help files and headers that kolt_add_help makes exist, and the
#     consumer (which includes the headers and reads a help file through
#     kolt::help) runs;
#   - a second build does nothing, and one after kolt changed compiles again;
#   - kolt's banner is not in the log of a build that went through;
#   - a help source with an error fails the build with kolt-check's message
#     at the error's line and column, keeps the help file as it was, and
#     fails it again next time: nothing broken looks up to date;
#   - once the source is mended the build goes through with the new topic.
# The sources that replace the guide are in later/, byte for byte.

function(fail)
  message(FATAL_ERROR "package test: ${ARGN}")
endfunction()

# Runs a command; `result` and `output` receive its exit code and output.
function(run result output)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE text
    ERROR_VARIABLE text)
  set(${result} "${code}" PARENT_SCOPE)
  set(${output} "${text}" PARENT_SCOPE)
endfunction()

function(run_or_fail what)
  run(code text ${ARGN})
  if(NOT code EQUAL 0)
    fail("${what} failed (${code}):\n${text}")
  endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
set(source ${WORK_DIR}/consumer)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${CONSUMER_SOURCE}/ DESTINATION ${source})

run_or_fail("installing" ${CMAKE_COMMAND} --install ${KOLT_BUILD_DIR} --prefix ${prefix})
run_or_fail("configuring the consumer" ${CMAKE_COMMAND} -S ${source} -B ${build}
  -G "${CONSUMER_GENERATOR}"
  -DCMAKE_PREFIX_PATH=${prefix}
  -DCMAKE_CXX_COMPILER=${CONSUMER_COMPILER}
  -DCMAKE_BUILD_TYPE=${CONSUMER_BUILD_TYPE}
  "-DCMAKE_CXX_FLAGS=${CONSUMER_CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_LINKER_FLAGS}")

set(build_command ${CMAKE_COMMAND} --build ${build})
set(compiling "Compiling help source")

# First build: everything is made, and kolt's banner stays out of the log.
run(code text ${build_command})
if(NOT code EQUAL 0)
  fail("the first build failed (${code}):\n${text}")
endif()
if(text MATCHES "Help Compiler")
  fail("a build that went through shows kolt's banner:\n${text}")
endif()
foreach(made guide.hlp guide_topics.h c/guide_macros.h notes.hlp manual.hlp greeting.hlp
  greeting.de.hlp)
  if(NOT EXISTS ${build}/${made})
    fail("the build made no ${made}")
  endif()
endforeach()
run_or_fail("the consumer" ${build}/consumer ${build}/guide.hlp)

# The help files that asked to be installed, each where it asked, as built.
set(installed ${WORK_DIR}/installed)
run_or_fail("installing the consumer" ${CMAKE_COMMAND} --install ${build} --prefix ${installed})
file(GLOB_RECURSE installedFiles LIST_DIRECTORIES false RELATIVE ${installed} ${installed}/*)
list(SORT installedFiles)
set(expectedFiles share/doc/kolt_consumer/notes.hlp share/kolt_consumer/help/greeting.de.hlp
  share/kolt_consumer/help/greeting.hlp share/kolt_consumer/help/guide.hlp)
if(NOT installedFiles STREQUAL expectedFiles)
  fail("the consumer's install holds ${installedFiles}, not ${expectedFiles}")
endif()
foreach(pair "guide.hlp;share/kolt_consumer/help/guide.hlp"
             "notes.hlp;share/doc/kolt_consumer/notes.hlp")
  list(GET pair 0 built)
  list(GET pair 1 copy)
  file(READ ${build}/${built} builtBytes HEX)
  file(READ ${installed}/${copy} copyBytes HEX)
  if(NOT builtBytes STREQUAL copyBytes)
    fail("the installed ${copy} is not the built ${built}")
  endif()
endforeach()

# The German help file holds the translation, with the original's numbers.
run(code german ${prefix}/bin/kolt-dump --json ${build}/greeting.de.hlp)
run(code english ${prefix}/bin/kolt-dump --json ${build}/greeting.hlp)
if(NOT german MATCHES "Hallo und willkommen" OR NOT german MATCHES "F10 Men")
  fail("greeting.de.hlp does not hold the German text:\n${german}")
endif()
string(REGEX MATCHALL "\"contextNumber\": [0-9]+" germanNumbers "${german}")
string(REGEX MATCHALL "\"contextNumber\": [0-9]+" englishNumbers "${english}")
if(NOT germanNumbers STREQUAL englishNumbers OR germanNumbers STREQUAL "")
  fail("the German help's context numbers (${germanNumbers}) are not the original's (${englishNumbers})")
endif()
# The template target writes the PO template beside the translations.
run_or_fail("the template target" ${build_command} --target consumer_help_template)
if(NOT EXISTS ${source}/po/greeting.pot)
  fail("the template target wrote no po/greeting.pot")
endif()

# Nothing changed: nothing is compiled. kolt changed: everything is.
run(code text ${build_command})
if(NOT code EQUAL 0 OR text MATCHES "${compiling}")
  fail("a build with nothing changed compiled again:\n${text}")
endif()
file(TOUCH ${prefix}/bin/kolt)
run(code text ${build_command})
if(NOT code EQUAL 0 OR NOT text MATCHES "${compiling} guide.txt")
  fail("a build after kolt changed did not compile the guide again:\n${text}")
endif()

# A broken source fails the build and leaves the help file as it was.
file(READ ${build}/guide.hlp before HEX)
file(COPY_FILE ${source}/later/broken.txt ${source}/guide.txt)
file(TOUCH ${source}/guide.txt)
foreach(attempt first second)
  run(code text ${build_command})
  if(code EQUAL 0)
    fail("the ${attempt} build after the source broke went through:\n${text}")
  endif()
  # kolt-check's message, with the place an IDE links to.
  if(NOT text MATCHES "guide.txt:9:5: error: Unterminated topic reference: closing '}' is missing. \\[unterminated-reference\\]")
    fail("the ${attempt} failed build did not show the error at its place:\n${text}")
  endif()
endforeach()
file(READ ${build}/guide.hlp after HEX)
if(NOT before STREQUAL after)
  fail("a failed compile changed guide.hlp")
endif()

# Mended, with one more topic: built, and the header has the new name.
file(COPY_FILE ${source}/later/mended.txt ${source}/guide.txt)
file(TOUCH ${source}/guide.txt)
run_or_fail("the build after the source was mended" ${build_command})
file(READ ${build}/guide_topics.h header)
if(NOT header MATCHES "  Later = [0-9]+,")
  fail("guide_topics.h has no Later:\n${header}")
endif()
run_or_fail("the consumer after the rebuild" ${build}/consumer ${build}/guide.hlp)

# A translation that loses a cross-reference fails the build at its line in
# the PO file, and leaves the German help file as it was.
file(READ ${build}/greeting.de.hlp before HEX)
file(COPY_FILE ${source}/later/broken-de.po ${source}/po/de.po)
file(TOUCH ${source}/po/de.po)
run(code text ${build_command})
if(code EQUAL 0)
  fail("the build after the translation broke went through:\n${text}")
endif()
if(NOT text MATCHES "de.po:31: error: the translation has no mark to \"Hello\", which the original has")
  fail("the failed build did not show the translation's error at its place:\n${text}")
endif()
file(READ ${build}/greeting.de.hlp after HEX)
if(NOT before STREQUAL after)
  fail("a failed translation changed greeting.de.hlp")
endif()
