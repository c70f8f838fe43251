# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# cmake -DROOT=<tree> -P check_architecture_doc.cmake
#
# Holds the table of layers in docs/architecture.md to src/layers.cmake: a
# row for every layer and for nothing else, and in each row's "Uses" column
# exactly the layers the table says it links. Prints each difference and
# fails if there is one.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT is required")
endif()
include(${ROOT}/src/layers.cmake)

file(STRINGS ${ROOT}/docs/architecture.md rows REGEX "^\\| [^|]+ \\| `src/[a-z_]+/` \\|")
set(problems)
set(documented)
foreach(row ${rows})
  string(REGEX REPLACE "^\\| [^|]+ \\| `src/([a-z_]+)/` \\|.*" "\\1" layer "${row}")
  string(REGEX REPLACE "^\\| [^|]+ \\| `src/[a-z_]+/` \\| ([^|]*) \\|.*" "\\1" usesCell "${row}")
  list(APPEND documented ${layer})
  if(NOT layer IN_LIST KOLT_LAYERS)
    list(APPEND problems "docs/architecture.md: src/${layer}/ is no layer of src/layers.cmake")
    continue()
  endif()
  string(REGEX MATCHALL "`[a-z_]+`" shown "${usesCell}")
  string(REPLACE "`" "" shown "${shown}")
  set(linked ${KOLT_LAYER_USES_${layer}})
  list(SORT shown)
  list(SORT linked)
  if(NOT "${shown}" STREQUAL "${linked}")
    list(JOIN shown ", " shownText)
    list(JOIN linked ", " linkedText)
    list(APPEND problems
      "docs/architecture.md: ${layer} uses \"${shownText}\", but links \"${linkedText}\"")
  endif()
endforeach()
foreach(layer ${KOLT_LAYERS})
  if(NOT layer IN_LIST documented)
    list(APPEND problems "docs/architecture.md: no row for the layer ${layer} (src/${layer}/)")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n" text)
  message("${text}")
  message(FATAL_ERROR "The table of layers in docs/architecture.md is not the build's")
endif()
