// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMPILER_MEMORY_COMPILE_H_
#define KOLT_COMPILER_MEMORY_COMPILE_H_

#include <string>
#include <string_view>

#include "common/status.h"

namespace kolt {

// Compiles a help source held in memory as kolt compiles a file, and gives
// the help file's bytes; when kolt would end with an error, the status's
// message is kolt's message line without its line end. Warnings are not
// kept. For tools that need to know what kolt makes of a source.
Result<std::string> CompileInMemory(std::string_view source);

}  // namespace kolt

#endif  // KOLT_COMPILER_MEMORY_COMPILE_H_
