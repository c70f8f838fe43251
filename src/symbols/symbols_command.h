// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SYMBOLS_SYMBOLS_COMMAND_H_
#define KOLT_SYMBOLS_SYMBOLS_COMMAND_H_

#include <span>
#include <string_view>

#include "tool/tool_program.h"

namespace kolt {

// Exit codes of kolt-symbols.
inline constexpr int kSymbolsExitOk = 0;
inline constexpr int kSymbolsExitProblem =
    1;  // an error in the source, or two names of one constant
// A wrong command line, a source that cannot be read, a header that cannot
// be written, or memory running out.
inline constexpr int kSymbolsExitCannotRun = 2;

// The program's name, help text and exit codes for the conventions.
extern const ToolInfo kSymbolsTool;

// The kolt-symbols program: `arguments` without the program's own name. The
// header goes to the context's Output unless -o names a file; errors in the
// source are kolt's messages as the tool's diagnostics, with the source as
// the file.
int RunSymbolsCommand(std::span<const std::string_view> arguments, ToolContext& context);

}  // namespace kolt

#endif  // KOLT_SYMBOLS_SYMBOLS_COMMAND_H_
