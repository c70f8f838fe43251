// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "curses_screen.h"
#include "tool/tool_program.h"
#include "viewer/view_command.h"

int main(int argc, char** argv) {
  return kolt::RunToolMain(
      kolt::kViewerTool, argc, argv,
      [](std::span<const std::string_view> arguments, kolt::ToolContext& context) {
        // Start is passed, not called, so the terminal is not taken over before RunViewCommand
        // asks for a screen.
        return kolt::RunViewCommand(arguments, context, kolt::CursesScreen::Start);
      });
}
