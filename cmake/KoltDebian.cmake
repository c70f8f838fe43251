# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The Debian package, made by CPack from this build (`cmake --workflow
# --preset package` does it from the release build configured for /usr):
# everything the install rules install, with the documents Debian asks every
# package for.
set(KOLT_PACKAGE_MAINTAINER "kolt maintainers <maintainers@kolt.invalid>"
  CACHE STRING "The Maintainer of the Debian package")

# The changelog and copyright that every Debian package carries, the
# changelog compressed as Debian wants it (gzip -9, no name or time stamp).
set(KOLT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kolt)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
  ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${KOLT_DOC_DIR})
find_program(KOLT_GZIP gzip)
if(KOLT_GZIP)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${KOLT_GZIP} -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
    VERBATIM)
  add_custom_target(kolt_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${KOLT_DOC_DIR})
else()
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog DESTINATION ${KOLT_DOC_DIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PACKAGE_CONTACT "${KOLT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KOLT_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "help compiler for text-mode applications")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "kolt compiles a help source, a text file of topics with cross-references,
into an indexed help file that an application's help viewer loads by
context number. The package holds kolt, kolt-dump (what a help file holds),
kolt-symbols (a C or C++ header of the context numbers), kolt-view (a
terminal viewer) and the other tools built with them, their manual pages and
bash completion, and the library that reads help files, with its headers, a
CMake package and a pkg-config file.")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# libkolt-help.so: its shlibs entry for the packages that link it, and the
# ldconfig trigger that Debian asks for (CPack adds maintainer scripts that
# call ldconfig as well; lintian only warns of those).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/triggers)
# The Python package kolt_help needs the interpreter.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3")
include(CPack)
