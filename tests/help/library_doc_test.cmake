# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# Registers the test of docs/library.md's examples against the installed
# package: C++ with CMake and with pkg-config, C, and Python
# (library_doc_test.py).
add_test(NAME KoltHelp.LibraryDocumentExampleRunsAgainstTheInstalledPackage
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/library_doc_test.py
    --doc ${PROJECT_SOURCE_DIR}/docs/library.md
    --build-dir ${PROJECT_BINARY_DIR}
    --work-dir ${CMAKE_CURRENT_BINARY_DIR}/library_doc_test
    --cmake ${CMAKE_COMMAND}
    --public-headers ${PROJECT_SOURCE_DIR}/src/help/include
    --cxx ${CMAKE_CXX_COMPILER}
    --cc ${CMAKE_C_COMPILER}
    "--cxx-flags=${CMAKE_CXX_FLAGS}"
    "--linker-flags=${CMAKE_EXE_LINKER_FLAGS}")
set_tests_properties(KoltHelp.LibraryDocumentExampleRunsAgainstTheInstalledPackage PROPERTIES
  TIMEOUT 300)
