# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# Registers the test of the installed package: it installs this build into a
# temporary prefix and builds tests/tools/package/ against it (see
# run_package_test.cmake). The consumer is built with this build's compiler
# and flags, so that it links the library as it was compiled (sanitizers
# included).
add_test(NAME KoltPackage.ConsumerBuildsAgainstTheInstalledPackage
  COMMAND ${CMAKE_COMMAND}
    -DKOLT_BUILD_DIR=${PROJECT_BINARY_DIR}
    -DCONSUMER_SOURCE=${CMAKE_CURRENT_LIST_DIR}/package
    -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/package_test
    "-DCONSUMER_GENERATOR=${CMAKE_GENERATOR}"
    -DCONSUMER_COMPILER=${CMAKE_CXX_COMPILER}
    -DCONSUMER_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    "-DCONSUMER_CXX_FLAGS=${CMAKE_CXX_FLAGS}"
    "-DCONSUMER_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}"
    -P ${CMAKE_CURRENT_LIST_DIR}/run_package_test.cmake)
set_tests_properties(KoltPackage.ConsumerBuildsAgainstTheInstalledPackage PROPERTIES
  TIMEOUT 300)
