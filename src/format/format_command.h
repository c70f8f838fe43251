// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_FORMAT_FORMAT_COMMAND_H_
#define KOLT_FORMAT_FORMAT_COMMAND_H_

#include <span>
#include <string_view>

#include "tool/tool_program.h"

namespace kolt {

extern const ToolInfo kFormatTool;

// kolt-format's command line: see its man page.
int RunFormatCommand(std::span<const std::string_view> arguments, ToolContext& context);

}  // namespace kolt

#endif  // KOLT_FORMAT_FORMAT_COMMAND_H_
