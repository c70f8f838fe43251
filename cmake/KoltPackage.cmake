# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# Installs the kolt package: the exported targets (each program and the
# library add themselves to koltTargets where they are defined), the package
# configuration with its version, and kolt_add_help(), which projects in this
# tree can call as well.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/KoltHelp.cmake)

set(KOLT_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/kolt)

install(EXPORT koltTargets NAMESPACE kolt:: DESTINATION ${KOLT_PACKAGE_DIR})

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/koltConfig.cmake.in
  ${PROJECT_BINARY_DIR}/koltConfig.cmake
  INSTALL_DESTINATION ${KOLT_PACKAGE_DIR})
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/koltConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)

install(FILES
  ${PROJECT_BINARY_DIR}/koltConfig.cmake
  ${PROJECT_BINARY_DIR}/koltConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/KoltHelp.cmake
  ${CMAKE_CURRENT_LIST_DIR}/KoltQuietRun.cmake
  DESTINATION ${KOLT_PACKAGE_DIR})
