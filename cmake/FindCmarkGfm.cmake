# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# find_package(CmarkGfm): cmark-gfm and its extensions library, as Debian's
# libcmark-gfm-dev and libcmark-gfm-extensions-dev install them. Defines
# CmarkGfm_FOUND and the imported target CmarkGfm::CmarkGfm.
find_path(CmarkGfm_INCLUDE_DIR cmark-gfm-core-extensions.h)
find_library(CmarkGfm_LIBRARY cmark-gfm)
find_library(CmarkGfm_EXTENSIONS_LIBRARY cmark-gfm-extensions)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(CmarkGfm
  REQUIRED_VARS CmarkGfm_INCLUDE_DIR CmarkGfm_LIBRARY CmarkGfm_EXTENSIONS_LIBRARY)
if(CmarkGfm_FOUND AND NOT TARGET CmarkGfm::CmarkGfm)
  add_library(CmarkGfm::CmarkGfm INTERFACE IMPORTED)
  target_include_directories(CmarkGfm::CmarkGfm SYSTEM INTERFACE ${CmarkGfm_INCLUDE_DIR})
  target_link_libraries(CmarkGfm::CmarkGfm INTERFACE
    ${CmarkGfm_EXTENSIONS_LIBRARY} ${CmarkGfm_LIBRARY})
endif()
