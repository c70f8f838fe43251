# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# cmake -DROOT=<tree> [-DTABLE=<layers.cmake>] -P check_include_edges.cmake
#
# Checks every quoted #include under <tree>/src/ and <tree>/tools/ against
# the table of layers (by default <tree>/src/layers.cmake): a file of layer L
# may include its own layer's headers and those of the layers below L; a
# program under tools/ those of the layers it uses and theirs. Prints one
# line for each include that reaches any other layer, and for each folder
# the table does not know, and fails if there is one.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT is required")
endif()
if(NOT DEFINED TABLE)
  set(TABLE ${ROOT}/src/layers.cmake)
endif()
include(${TABLE})

set(KOLT_INCLUDE_PROBLEMS)

# What a file of the folder <kind>/<name> may include, into <variable>.
function(kolt_reachable kind name variable)
  if(kind STREQUAL "src")
    kolt_layers_below(${name} below)
  else()
    set(below)
    foreach(used ${KOLT_PROGRAM_USES_${name}})
      kolt_layers_below(${used} usedBelow)
      list(APPEND below ${used} ${usedBelow})
    endforeach()
  endif()
  set(${variable} ${below} PARENT_SCOPE)
endfunction()

function(kolt_check_file kind name file)
  file(RELATIVE_PATH shown ${ROOT} ${file})
  get_filename_component(directory ${file} DIRECTORY)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  kolt_reachable(${kind} ${name} reachable)
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" included "${line}")
    # A header of the file's own folder (or of its layer's public include/).
    if(EXISTS ${directory}/${included} OR EXISTS ${ROOT}/${kind}/${name}/include/${included})
      continue()
    endif()
    string(REGEX MATCH "^[^/]+/" target "${included}")
    string(REGEX REPLACE "/$" "" target "${target}")
    if(target STREQUAL "" OR NOT target IN_LIST KOLT_LAYERS)
      list(APPEND KOLT_INCLUDE_PROBLEMS "${shown} includes ${included}: no layer holds it")
    elseif(kind STREQUAL "src" AND target STREQUAL name)
      continue()
    elseif(NOT target IN_LIST reachable)
      list(APPEND KOLT_INCLUDE_PROBLEMS
        "${shown} includes ${included}: ${kind}/${name} may not reach ${target}")
    endif()
  endforeach()
  set(KOLT_INCLUDE_PROBLEMS ${KOLT_INCLUDE_PROBLEMS} PARENT_SCOPE)
endfunction()

foreach(kind src tools)
  if(kind STREQUAL "src")
    set(known ${KOLT_LAYERS})
  else()
    set(known ${KOLT_PROGRAMS})
  endif()
  file(GLOB folders LIST_DIRECTORIES true ${ROOT}/${kind}/*)
  foreach(folder ${folders})
    if(NOT IS_DIRECTORY ${folder})
      continue()
    endif()
    get_filename_component(name ${folder} NAME)
    if(NOT name IN_LIST known)
      list(APPEND KOLT_INCLUDE_PROBLEMS "${kind}/${name}: not in the layer table")
      continue()
    endif()
    file(GLOB_RECURSE files ${folder}/*.h ${folder}/*.cpp)
    foreach(file ${files})
      kolt_check_file(${kind} ${name} ${file})
    endforeach()
  endforeach()
endforeach()

if(KOLT_INCLUDE_PROBLEMS)
  list(SORT KOLT_INCLUDE_PROBLEMS)
  list(JOIN KOLT_INCLUDE_PROBLEMS "\n" text)
  message("${text}")
  message(FATAL_ERROR "Includes that cross the layers the wrong way")
endif()
