# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# libkolt-help.so held to its stored ABI description (src/help/abi/) with
# abidiff, and the check itself held to libraries that break it. The
# description is of a debug build; sanitizers add nothing to the interface
# but are left out, as is any other build type.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  return()
endif()

set(KOLT_ABI_CHECK ${PROJECT_SOURCE_DIR}/src/help/abi/check_abi.sh)
add_test(NAME KoltHelpC.AbiKeepsTheStoredDescription
  COMMAND ${KOLT_ABI_CHECK} $<TARGET_FILE:kolt_help_shared>)

# The library less one function, under its own SONAME and under a new one.
foreach(variant same new)
  set(target kolt_help_abi_broken_${variant})
  add_library(${target} SHARED $<TARGET_OBJECTS:kolt_help_c>)
  target_link_libraries(${target} PRIVATE kolt_help)
  if(variant STREQUAL "same")
    set(soname libkolt-help.so.${PROJECT_VERSION_MAJOR})
  else()
    math(EXPR next "${PROJECT_VERSION_MAJOR} + 1")
    set(soname libkolt-help.so.${next})
  endif()
  target_link_options(${target} PRIVATE -Wl,-soname,${soname}
    -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/abi/without_topic_text.map
    -Wl,--exclude-libs,ALL)
  set_target_properties(${target} PROPERTIES NO_SONAME ON)
endforeach()
add_test(NAME KoltHelpC.AbiCheckRefusesAnIncompatibleChange
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/abi/abi_check_test.sh ${KOLT_ABI_CHECK}
    $<TARGET_FILE:kolt_help_shared> $<TARGET_FILE:kolt_help_abi_broken_same>
    $<TARGET_FILE:kolt_help_abi_broken_new>)
