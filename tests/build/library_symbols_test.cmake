# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The kolt developers
# cmake -P script: debian/libkolt-help1.symbols lists exactly the symbols
# that LIBRARY (libkolt-help.so.1) exports, so that the Debian package's
# build never meets one it does not know. NM is nm; SYMBOLS the file.
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} RESULT_VARIABLE code
  OUTPUT_VARIABLE listing ERROR_VARIABLE error)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "nm failed: ${error}")
endif()
string(REGEX MATCHALL "[^ \n]+@@[A-Z_0-9.]+" exported "${listing}")
string(REPLACE "@@" "@" exported "${exported}")
# A version node shows as an absolute symbol of its own name; the symbols
# file lists it as NODE@NODE.
string(REGEX MATCHALL " A [A-Z_0-9.]+\n" nodes "${listing}")
foreach(node ${nodes})
  string(STRIP "${node}" node)
  string(SUBSTRING "${node}" 2 -1 node)
  list(APPEND exported "${node}@${node}")
endforeach()
file(STRINGS ${SYMBOLS} lines REGEX "^ [^ ]+@[^ ]+ ")
set(listed)
foreach(line ${lines})
  string(REGEX REPLACE "^ ([^ ]+) .*" "\\1" symbol "${line}")
  list(APPEND listed ${symbol})
endforeach()
set(unlisted ${exported})
list(REMOVE_ITEM unlisted ${listed})
set(gone ${listed})
list(REMOVE_ITEM gone ${exported})
if(unlisted OR gone)
  message(FATAL_ERROR "debian/libkolt-help1.symbols does not match the library.\n"
    "Exported but not listed (add each as \" <symbol> <version it came in>\"): ${unlisted}\n"
    "Listed but not exported (a removed symbol breaks the ABI): ${gone}")
endif()
list(LENGTH exported count)
message("${count} symbols, each listed")
