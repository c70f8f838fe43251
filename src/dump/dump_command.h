// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_DUMP_DUMP_COMMAND_H_
#define KOLT_DUMP_DUMP_COMMAND_H_

#include <span>
#include <string_view>

#include "tool/tool_program.h"

namespace kolt {

// Exit codes of kolt-dump.
inline constexpr int kDumpExitOk = 0;
inline constexpr int kDumpExitProblem = 1;   // a damaged file, or a problem --check reports
inline constexpr int kDumpExitUnusable = 2;  // no help file, unreadable, or a wrong command line

// The program's name, help text and exit codes for the conventions.
extern const ToolInfo kDumpTool;

// The kolt-dump program: `arguments` without the program's own name. The
// dump goes to the context's Output, what went wrong to its Messages;
// returns the exit code.
int RunDumpCommand(std::span<const std::string_view> arguments, ToolContext& context);

}  // namespace kolt

#endif  // KOLT_DUMP_DUMP_COMMAND_H_
