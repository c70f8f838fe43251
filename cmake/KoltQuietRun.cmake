# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# cmake -DPROGRAM=<program> -DARGUMENTS=<list> -P KoltQuietRun.cmake
#
# Runs a program and shows what it printed only when it fails: kolt prints
# its banner on every run, which would fill a build log that has nothing to
# say. The exit code is passed on as a failure of this script.
if(NOT DEFINED PROGRAM)
  message(FATAL_ERROR "KoltQuietRun: PROGRAM is required")
endif()
execute_process(COMMAND "${PROGRAM}" ${ARGUMENTS}
  RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT code EQUAL 0)
  # kolt ends its lines with CR LF; a build log wants LF alone.
  string(REPLACE "\r\n" "\n" output "${output}")
  message("${output}")
  message(FATAL_ERROR "${PROGRAM} failed (${code})")
endif()
