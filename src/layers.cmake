# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# The layers of the program and the edges between them: the one table that
# both the build (each layer's library links exactly the layers listed for
# it) and the include-edge test (tests/layers/) read. A layer may include
# and call the layers below it, that is those listed here and, through them,
# theirs; nothing else. A folder under src/ or tools/ that is not listed
# here fails the test, so a new layer has to take its place in this table,
# and in the table of docs/architecture.md, which another test holds to
# this one.
#
# Bottom up: platform and common know nothing of the program; report holds
# the messages; tool the conventions of every program but kolt; then the streams, the help file's bytes, the source reader,
# the compiler and, on top, the driver. The tools' libraries stand beside
# the driver, each on what it needs: layout lays a topic's text out for a
# width, for the viewer and for help, the reader library that applications
# link (its public headers in help/include/kolt/). The checker stands beside
# the compiler, on the same readers; export stands on help and the
# tools' layers, import on the checker, layout and tool.
set(KOLT_LAYERS platform common report tool stream helpformat source compiler driver
  dump symbols layout viewer help check lsp export import po format)

set(KOLT_LAYER_USES_platform common)
set(KOLT_LAYER_USES_common)
set(KOLT_LAYER_USES_report common platform)
set(KOLT_LAYER_USES_tool common platform)
set(KOLT_LAYER_USES_stream report)
set(KOLT_LAYER_USES_helpformat stream)
set(KOLT_LAYER_USES_source helpformat)
set(KOLT_LAYER_USES_compiler source)
set(KOLT_LAYER_USES_driver compiler)
set(KOLT_LAYER_USES_dump helpformat tool)
set(KOLT_LAYER_USES_symbols compiler tool)
set(KOLT_LAYER_USES_layout helpformat)
# The viewer previews a help source by compiling it in memory, and shows
# where kolt's error has its cause as the checker finds it.
set(KOLT_LAYER_USES_viewer layout tool check)
set(KOLT_LAYER_USES_help layout)
set(KOLT_LAYER_USES_check compiler tool)
# kolt-po reads sources through the compiler's own loop.
set(KOLT_LAYER_USES_po compiler tool)
# kolt-format proves each layout by compiling it in memory with the compiler.
set(KOLT_LAYER_USES_format compiler tool)
# kolt-lsp formats a document with kolt-format's layer.
set(KOLT_LAYER_USES_lsp check format tool)
# kolt-export reads through the reader library as any application would,
# and lays text out and names topics with the tools' layers.
set(KOLT_LAYER_USES_export help viewer symbols tool)
# kolt-import compiles what it writes through the compiler's own loop (the
# checker stands on it) and keeps clear of what the checker warns about, and
# measures text as the viewer lays it out.
set(KOLT_LAYER_USES_import check layout tool)

# The programs under tools/<folder>/ and the layers each one uses.
set(KOLT_PROGRAMS dump symbols view check lsp export import po format)
set(KOLT_PROGRAM_USES_dump dump)
set(KOLT_PROGRAM_USES_symbols symbols)
set(KOLT_PROGRAM_USES_view viewer)
set(KOLT_PROGRAM_USES_check check)
set(KOLT_PROGRAM_USES_lsp lsp)
set(KOLT_PROGRAM_USES_export export)
set(KOLT_PROGRAM_USES_import import)
set(KOLT_PROGRAM_USES_po po)
set(KOLT_PROGRAM_USES_format format)

# kolt_layers_below(<layer> <variable>): every layer that <layer> reaches
# through the table, itself excluded.
function(kolt_layers_below layer variable)
  set(reached)
  set(pending ${KOLT_LAYER_USES_${layer}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST reached)
      list(APPEND reached ${next})
      list(APPEND pending ${KOLT_LAYER_USES_${next}})
    endif()
  endwhile()
  set(${variable} ${reached} PARENT_SCOPE)
endfunction()
