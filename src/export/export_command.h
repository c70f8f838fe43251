// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_EXPORT_COMMAND_H_
#define KOLT_EXPORT_EXPORT_COMMAND_H_

#include <span>
#include <string_view>

#include "tool/tool_program.h"

namespace kolt {

// Exit codes of kolt-export.
inline constexpr int kExportExitOk = 0;
inline constexpr int kExportExitNotExact = 1;  // a source written, with what it could not hold
inline constexpr int kExportExitFailed = 2;    // nothing written

extern const std::string_view kExportUsage;
extern const ToolInfo kExportTool;

// The kolt-export program: `arguments` without the program's own name (the
// tool library answers --help and --version); diagnostics go to the
// context's messages.
int RunExportCommand(std::span<const std::string_view> arguments, ToolContext& context);

}  // namespace kolt

#endif  // KOLT_EXPORT_EXPORT_COMMAND_H_
