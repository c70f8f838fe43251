# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The C interface through programs that use only include/kolt/help.h and
# the shared library: a C test program (the header as C99, warnings as
# errors), the thread test (the header as C++), and the C example.
enable_language(C)

set(KOLT_HELP_FIXTURES ${CMAKE_CURRENT_LIST_DIR}/../data/tools)

add_executable(kolt_help_c_test ${CMAKE_CURRENT_LIST_DIR}/c/c_interface_test.c)
set_target_properties(kolt_help_c_test PROPERTIES
  C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(kolt_help_c_test PRIVATE -Wall -Wextra -pedantic -Werror)
# The test opens its own source as a file that is not a help file: named in
# full here, since __FILE__ is relative under a compiler cache's base folder
# or a build that maps file prefixes.
target_compile_definitions(kolt_help_c_test PRIVATE
  $<$<CONFIG:Debug>:KOLT_HELP_CHECKED_HANDLES>
  KOLT_HELP_C_TEST_SOURCE="${CMAKE_CURRENT_LIST_DIR}/c/c_interface_test.c")
target_link_libraries(kolt_help_c_test PRIVATE kolt::help_c)
add_test(NAME KoltHelpC.InterfaceFromC
  COMMAND kolt_help_c_test ${KOLT_HELP_FIXTURES}/showcase.hlp ${KOLT_HELP_FIXTURES}/good.hlp)

# Each topic's block against the calls per part, and its failures against
# kolt_help_topic_at's, on every help file of the tests.
add_executable(kolt_help_topic_block_test ${CMAKE_CURRENT_LIST_DIR}/c/topic_block_test.c)
set_target_properties(kolt_help_topic_block_test PROPERTIES
  C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(kolt_help_topic_block_test PRIVATE -Wall -Wextra -pedantic -Werror)
target_link_libraries(kolt_help_topic_block_test PRIVATE kolt::help_c)
file(GLOB_RECURSE KOLT_TEST_HELP_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../*.hlp)
list(SORT KOLT_TEST_HELP_FILES)
add_test(NAME KoltHelpC.TopicBlocksHoldWhatTheCallsPerPartGive
  COMMAND kolt_help_topic_block_test ${KOLT_TEST_HELP_FILES})

# What the header declares, as the compiler lays it out: the bindings'
# tests compare their own declarations with it.
add_executable(kolt_help_print_declarations ${CMAKE_CURRENT_LIST_DIR}/c/print_declarations.c)
set_target_properties(kolt_help_print_declarations PROPERTIES
  C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
target_compile_options(kolt_help_print_declarations PRIVATE -Wall -Wextra -pedantic -Werror)
target_include_directories(kolt_help_print_declarations PRIVATE ${PROJECT_SOURCE_DIR}/src/help/include)

find_package(Threads REQUIRED)
add_executable(kolt_help_thread_test ${CMAKE_CURRENT_LIST_DIR}/c/shared_handles_threads.cpp)
target_link_libraries(kolt_help_thread_test PRIVATE kolt::help_c Threads::Threads)
add_test(NAME KoltHelpC.ThreadsShareHandles
  COMMAND kolt_help_thread_test ${KOLT_HELP_FIXTURES}/showcase.hlp)

include(${CMAKE_CURRENT_LIST_DIR}/abi.cmake)
