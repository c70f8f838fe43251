// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_CHECK_COMMAND_H_
#define KOLT_CHECK_CHECK_COMMAND_H_

#include <span>
#include <string_view>

#include "tool/tool_program.h"

namespace kolt::check {

// Exit codes of kolt-check.
inline constexpr int kCheckExitClean = 0;     // no error (and, with --werror, no warning)
inline constexpr int kCheckExitProblems = 1;  // an error, or a warning with --werror
inline constexpr int kCheckExitUnusable = 2;  // a wrong command line or an unreadable source

// The program's name, help text and exit codes for the conventions.
extern const ToolInfo kCheckTool;

// The kolt-check program: `arguments` without the program's own name.
// Reports go to the context's Output, coloured when `colour` is set (a
// terminal without NO_COLOR); a source that cannot be read is reported to
// the context's Messages.
int RunCheckCommand(std::span<const std::string_view> arguments, ToolContext& context, bool colour);
// The same, in colour for a person at a terminal who has not asked for none
// (NO_COLOR unset or empty).
int RunCheckOnTerminal(std::span<const std::string_view> arguments, ToolContext& context);

}  // namespace kolt::check

#endif  // KOLT_CHECK_CHECK_COMMAND_H_
