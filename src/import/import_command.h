// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_IMPORT_COMMAND_H_
#define KOLT_IMPORT_IMPORT_COMMAND_H_

#include <span>
#include <string_view>

#include "tool/tool_program.h"

namespace kolt {

inline constexpr int kImportExitOk = 0;
inline constexpr int kImportExitFailed = 1;       // nothing written
inline constexpr int kImportExitCommandLine = 2;  // nothing written

extern const std::string_view kImportUsage;
extern const ToolInfo kImportTool;

int RunImportCommand(std::span<const std::string_view> arguments, ToolContext& context);

}  // namespace kolt

#endif  // KOLT_IMPORT_IMPORT_COMMAND_H_
