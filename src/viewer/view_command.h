// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_VIEW_COMMAND_H_
#define KOLT_VIEWER_VIEW_COMMAND_H_

#include <span>
#include <string_view>

#include "tool/tool_program.h"
#include "viewer/preview_command.h"
#include "viewer/viewer_screen.h"

namespace kolt {

extern const ToolInfo kViewerTool;

// kolt-view FILE [CONTEXT] after --help and --version: shows a compiled
// help file on the screen that `startScreen` takes over. Whatever stops it
// before the screen is taken over (a wrong command line, a file that is not
// a sound help file, no terminal to show it on) is one line on standard
// error and exit code 2.
// With --source it shows a help source compiled in memory instead, and
// with --watch follows its changes through the watcher `startWatcher` makes.
int RunViewCommand(std::span<const std::string_view> arguments, ToolContext& context,
                   const ScreenStarter& startScreen,
                   const WatcherStarter& startWatcher = WatcherStarter(WatchFile));

}  // namespace kolt

#endif  // KOLT_VIEWER_VIEW_COMMAND_H_
