// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <cstdlib>

#include "check/check_command.h"
#include "platform/console.h"
#include "tool/tool_program.h"

int main(int argc, char** argv) {
  // Colour only for a person at a terminal who has not asked for none.
  const char* noColour = std::getenv("NO_COLOR");
  bool colour = kolt::StandardOutputIsTerminal() && (noColour == nullptr || *noColour == '\0');
  return kolt::RunToolMain(
      kolt::check::kCheckTool, argc, argv,
      [colour](std::span<const std::string_view> arguments, kolt::ToolContext& context) {
        return kolt::check::RunCheckCommand(arguments, context, colour);
      });
}
