# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# kolt_add_help(<target> SOURCE <help source or Markdown document>
#               [OUTPUT <help file>] [SYMBOLS <header>]
#               [FORMAT cpp|c] [PREFIX <prefix>]
#               [INSTALL] [INSTALL_DESTINATION <directory>]
#               [LANGUAGES <language>... [PO_DIRECTORY <directory>]])
#
# Checks a help source with kolt-check and compiles it into a help file at
# build time with kolt, and with SYMBOLS also writes a header of the topics'
# context numbers with kolt-symbols (FORMAT and PREFIX as its --format and
# --prefix). kolt-check's messages (source:line:column:) are the build's; an
# error fails the build, and kolt's own output shows only when kolt fails. Relative
# SOURCE paths start in the current source directory, relative OUTPUT and
# SYMBOLS paths in the current binary directory; OUTPUT defaults to the
# source's base name with ".hlp". Both outputs become sources of <target>,
# which must be defined in the calling directory, and the header's directory
# is added to its include path. With INSTALL, `cmake --install` installs the
# help file into share/<project>/help under the prefix (the data directory of
# GNUInstallDirs where the project includes it, and the calling project's
# name); INSTALL_DESTINATION names another directory, relative to the prefix
# or absolute, and implies INSTALL.
#
# A SOURCE ending in ".md" is Markdown: kolt-import (kolt::import, where the
# package has it) makes the help source of it beside the help file first.
#
# With LANGUAGES, each language's translation <PO_DIRECTORY>/<language>.po
# (PO_DIRECTORY defaults to "po" in the current source directory) makes one
# more help file beside the first, named after it with the language before
# its extension (guide.de.hlp): kolt-po translates the source, and kolt
# compiles the translation. A translation that would break the help file
# fails the build with kolt-po's message at its line in the PO file; an
# untranslated or fuzzy paragraph keeps its original. The translated help
# files are installed with the first. The target <target>_help_template
# writes the PO template <PO_DIRECTORY>/<help file's base name>.pot anew
# from the source, for msgmerge.
#
# The outputs are made again when the source, a PO file, kolt, kolt-check,
# kolt-po or kolt-symbols change.
# Each tool writes to a temporary name that is renamed only when it has
# succeeded, so a failed compile fails the build and leaves no file that
# looks up to date.

# kolt reads the first 79 bytes of a file name; a source further away than
# that, or one without an extension (kolt would add ".txt"), is copied next
# to the help file first.
set(_KOLT_LONGEST_NAME 79)
set(_KOLT_HELP_DIRECTORY "${CMAKE_CURRENT_LIST_DIR}")

function(kolt_add_help target)
  cmake_parse_arguments(PARSE_ARGV 1 HELP "INSTALL"
    "SOURCE;OUTPUT;SYMBOLS;FORMAT;PREFIX;INSTALL_DESTINATION;PO_DIRECTORY" "LANGUAGES")
  if(HELP_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "kolt_add_help: unknown arguments ${HELP_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT HELP_SOURCE)
    message(FATAL_ERROR "kolt_add_help: SOURCE is required")
  endif()
  if(NOT TARGET ${target})
    message(FATAL_ERROR "kolt_add_help: ${target} is not a target")
  endif()
  get_target_property(targetDirectory ${target} SOURCE_DIR)
  if(NOT targetDirectory STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    message(FATAL_ERROR "kolt_add_help: call it in the directory that defines ${target}")
  endif()

  cmake_path(ABSOLUTE_PATH HELP_SOURCE BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    NORMALIZE OUTPUT_VARIABLE source)
  if(NOT HELP_OUTPUT)
    cmake_path(GET source STEM LAST_ONLY stem)
    set(HELP_OUTPUT "${stem}.hlp")
  endif()
  cmake_path(ABSOLUTE_PATH HELP_OUTPUT BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
    NORMALIZE OUTPUT_VARIABLE output)
  cmake_path(GET output PARENT_PATH outputDirectory)
  cmake_path(GET output FILENAME outputName)
  set(outputs "${output}")
  set(commands)
  set(tools kolt::kolt kolt::check)
  set(inputs "${source}")
  if(source MATCHES "\\.md$")
    if(NOT TARGET kolt::import)
      message(FATAL_ERROR "kolt_add_help: ${HELP_SOURCE} is Markdown, and this kolt has no "
                          "kolt-import (it needs libcmark-gfm-extensions-dev)")
    endif()
    set(markdown "${source}")
    set(source "${outputDirectory}/${outputName}.txt")
    list(APPEND commands COMMAND kolt::import "${markdown}" -o "${source}")
    list(APPEND tools kolt::import)
  endif()

  file(RELATIVE_PATH sourceForKolt "${outputDirectory}" "${source}")
  string(LENGTH "${sourceForKolt}" sourceNameLength)
  cmake_path(HAS_EXTENSION source sourceHasExtension)
  if(sourceNameLength GREATER _KOLT_LONGEST_NAME OR NOT sourceHasExtension)
    set(sourceForKolt "${outputName}.source")
    list(APPEND commands COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${sourceForKolt}")
  endif()
  # kolt-check first: its messages name the source, line and column, which
  # IDEs turn into links, and an error fails the build there. kolt's own
  # output is shown only when kolt fails.
  list(APPEND commands
    COMMAND kolt::check --quiet "${source}"
    COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:kolt::kolt>
            "-DARGUMENTS=${sourceForKolt}$<SEMICOLON>${outputName}.tmp"
            -P "${_KOLT_HELP_DIRECTORY}/KoltQuietRun.cmake"
    COMMAND "${CMAKE_COMMAND}" -E rename "${outputName}.tmp" "${outputName}")

  if(HELP_SYMBOLS)
    if(NOT HELP_FORMAT)
      set(HELP_FORMAT cpp)
    endif()
    if(NOT HELP_FORMAT MATCHES "^(cpp|c)$")
      message(FATAL_ERROR "kolt_add_help: FORMAT is cpp or c, not ${HELP_FORMAT}")
    endif()
    set(prefixArguments)
    if(DEFINED HELP_PREFIX)
      set(prefixArguments --prefix "${HELP_PREFIX}")
    endif()
    cmake_path(ABSOLUTE_PATH HELP_SYMBOLS BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      NORMALIZE OUTPUT_VARIABLE header)
    cmake_path(GET header PARENT_PATH headerDirectory)
    list(APPEND outputs "${header}")
    list(APPEND commands
      COMMAND kolt::symbols "${source}" --format ${HELP_FORMAT} ${prefixArguments}
              -o "${header}.tmp"
      COMMAND "${CMAKE_COMMAND}" -E rename "${header}.tmp" "${header}")
    list(APPEND tools kolt::symbols)
    target_include_directories(${target} PRIVATE "${headerDirectory}")
  endif()

  file(MAKE_DIRECTORY "${outputDirectory}")
  file(RELATIVE_PATH shownSource "${CMAKE_SOURCE_DIR}" "${source}")
  add_custom_command(
    OUTPUT ${outputs}
    ${commands}
    WORKING_DIRECTORY "${outputDirectory}"
    DEPENDS ${inputs} ${tools}
    COMMENT "Compiling help source ${shownSource}"
    VERBATIM)
  set_source_files_properties(${outputs} PROPERTIES GENERATED TRUE)
  target_sources(${target} PRIVATE ${outputs})

  if(HELP_INSTALL OR DEFINED HELP_INSTALL_DESTINATION)
    if(NOT DEFINED HELP_INSTALL_DESTINATION)
      set(dataDirectory share)
      if(DEFINED CMAKE_INSTALL_DATADIR)
        set(dataDirectory "${CMAKE_INSTALL_DATADIR}")
      endif()
      set(HELP_INSTALL_DESTINATION "${dataDirectory}/${PROJECT_NAME}/help")
    endif()
    install(FILES "${output}" DESTINATION "${HELP_INSTALL_DESTINATION}")
  endif()
  if(HELP_LANGUAGES)
    _kolt_add_translations()
  endif()
endfunction()

# The translated help files of kolt_add_help, in its scope.
macro(_kolt_add_translations)
  if(NOT TARGET kolt::po)
    message(FATAL_ERROR "kolt_add_help: LANGUAGES needs kolt-po, which this kolt does not have")
  endif()
  if(NOT HELP_PO_DIRECTORY)
    set(HELP_PO_DIRECTORY po)
  endif()
  cmake_path(ABSOLUTE_PATH HELP_PO_DIRECTORY BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    NORMALIZE OUTPUT_VARIABLE poDirectory)
  cmake_path(GET output STEM LAST_ONLY outputStem)
  foreach(language ${HELP_LANGUAGES})
    if(NOT language MATCHES "^[A-Za-z0-9_@-]+$")
      message(FATAL_ERROR "kolt_add_help: ${language} is no language name")
    endif()
    set(po "${poDirectory}/${language}.po")
    set(translatedName "${outputStem}.${language}")
    set(translatedHelp "${outputDirectory}/${translatedName}.hlp")
    add_custom_command(
      OUTPUT "${translatedHelp}"
      COMMAND kolt::po translate "${source}" "${po}" -o "${translatedName}.txt"
      COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:kolt::kolt>
              "-DARGUMENTS=${translatedName}.txt$<SEMICOLON>${translatedName}.tmp"
              -P "${_KOLT_HELP_DIRECTORY}/KoltQuietRun.cmake"
      COMMAND "${CMAKE_COMMAND}" -E rename "${translatedName}.tmp" "${translatedName}.hlp"
      WORKING_DIRECTORY "${outputDirectory}"
      DEPENDS ${inputs} "${output}" "${po}" kolt::po kolt::kolt
      COMMENT "Translating help source ${shownSource} into ${language}"
      VERBATIM)
    set_source_files_properties("${translatedHelp}" PROPERTIES GENERATED TRUE)
    target_sources(${target} PRIVATE "${translatedHelp}")
    if(HELP_INSTALL OR DEFINED HELP_INSTALL_DESTINATION)
      install(FILES "${translatedHelp}" DESTINATION "${HELP_INSTALL_DESTINATION}")
    endif()
  endforeach()
  if(NOT TARGET ${target}_help_template)
    # Run beside the source, so that the template's references name it as
    # the translators' checkout has it, not by this machine's path.
    cmake_path(GET source PARENT_PATH sourceDirectory)
    cmake_path(GET source FILENAME sourceName)
    add_custom_target(${target}_help_template
      COMMAND kolt::po extract "${sourceName}" -o "${poDirectory}/${outputStem}.pot"
      WORKING_DIRECTORY "${sourceDirectory}"
      DEPENDS kolt::po
      COMMENT "Writing the PO template ${outputStem}.pot of ${shownSource}"
      VERBATIM)
  endif()
endmacro()
