// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PO_PO_COMMAND_H_
#define KOLT_PO_PO_COMMAND_H_

#include <span>
#include <string_view>

#include "tool/tool_program.h"

namespace kolt {

// kolt-po: what --help prints and how the tool is run.
extern const ToolInfo kPoTool;

// The body of kolt-po: extract, translate or check. Exit codes: 0 done, 1 a
// translation that would break the help file or is translated too little,
// 2 a wrong command line or a run that could not be made (a file that
// cannot be read or written, a source that kolt refuses, a PO file with a
// syntax error).
int RunPoCommand(std::span<const std::string_view> arguments, ToolContext& context);

}  // namespace kolt

#endif  // KOLT_PO_PO_COMMAND_H_
