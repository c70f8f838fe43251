# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# cmake -DCHECKER=<check_include_edges.cmake> -DTABLE=<layers.cmake>
#       -DFIXTURE=<tree> -P check_fixture.cmake
#
# Runs the include-edge check on a small tree whose includes break the
# table in each way it knows (and keep it in others), and holds its report
# to <tree>/expected.txt line for line: the check must fail and name
# exactly those includes.
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${CMAKE_COMMAND} -DROOT=${FIXTURE} -DTABLE=${TABLE} -P ${CHECKER}
  RESULT_VARIABLE result ERROR_VARIABLE report OUTPUT_QUIET)
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree that breaks the layer table")
endif()
string(REGEX REPLACE "CMake Error.*" "" report "${report}")
file(READ ${FIXTURE}/expected.txt expected)
if(NOT report STREQUAL expected)
  message(FATAL_ERROR "The check reported\n${report}\ninstead of\n${expected}")
endif()
