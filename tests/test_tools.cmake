# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The tests that need a tool of their own. Where the tool is missing such a
# test is left out, and configuring says so; in CI (the environment's CI is
# true, as .ci/run sets it, or -DKOLT_REQUIRE_EVERY_TEST=ON) configuring
# fails instead, naming the Debian package to install, so that a green run
# never hides a test that did not run.
option(KOLT_REQUIRE_EVERY_TEST "Fail configure where a test would be left out" OFF)
if("$ENV{CI}" MATCHES "^([Tt][Rr][Uu][Ee]|1|[Yy][Ee][Ss]|ON)$")
  set(KOLT_EVERY_TEST_REQUIRED ON)
else()
  set(KOLT_EVERY_TEST_REQUIRED ${KOLT_REQUIRE_EVERY_TEST})
endif()

# kolt_test_needs(<found> <what> <how to get it>): <found> is true when what
# the test needs is there; otherwise <what> is left out, or in CI fails
# configure with <how to get it>.
function(kolt_test_needs found what how)
  if(${found})
    return()
  endif()
  if(KOLT_EVERY_TEST_REQUIRED)
    message(SEND_ERROR "${what} would be left out: it needs ${how}. CI runs every test; "
                        "install what it needs, or configure without CI=true.")
  endif()
  message(STATUS "${what} left out: it needs ${how}")
endfunction()

# kolt_test_program(<variable> <program> <package> <what>): finds <program>
# into <variable>, and where it is missing leaves <what> out as above.
function(kolt_test_program variable program package what)
  find_program(${variable} ${program})
  kolt_test_needs(${variable} "${what}" "${program} (the Debian package ${package})")
  set(${variable} "${${variable}}" PARENT_SCOPE)
endfunction()
