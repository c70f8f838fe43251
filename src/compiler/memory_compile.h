// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMPILER_MEMORY_COMPILE_H_
#define KOLT_COMPILER_MEMORY_COMPILE_H_

#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/file_system.h"

namespace kolt {

// What compiling a help source gave: the help file's bytes and kolt's
// warnings.
struct CompiledHelp {
  std::string Bytes;
  std::string Warnings;  // kolt's message lines, as kolt prints them

  // The same help file, byte for byte, with the same messages.
  friend bool operator==(const CompiledHelp&, const CompiledHelp&) = default;
};

// Compiles a help source held in memory with kolt's own loop into a help
// file held in memory; nothing touches the disk. `name` is the help file's
// name in kolt's messages. For the tools that need to know what kolt makes
// of a source they wrote. A source kolt refuses gives kRejected, with kolt's
// error line for its message, as kolt prints it but for the line end.
Result<CompiledHelp> CompileInMemory(std::string_view source, std::string_view name);

// Compiles the source at `sourcePath` into a help file at `helpPath`, both
// in `files`, with kolt's own loop, reading and writing a buffer at a time:
// kolt's warnings, or kRejected with its error line. kolt's messages call
// the source "source" and the help file `name` wherever the files are, so
// that two compiles compare by what they give.
Result<std::string> CompileFile(FileSystem& files, const std::string& sourcePath,
                                const std::string& helpPath, std::string_view name);

}  // namespace kolt

#endif  // KOLT_COMPILER_MEMORY_COMPILE_H_
