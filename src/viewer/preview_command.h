// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_PREVIEW_COMMAND_H_
#define KOLT_VIEWER_PREVIEW_COMMAND_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/status.h"
#include "platform/file_watcher.h"
#include "tool/tool_program.h"
#include "viewer/source_preview.h"
#include "viewer/viewer_screen.h"

namespace kolt {

// How often a watching preview looks whether its source changed.
inline constexpr int kWatchMilliseconds = 100;

using WatcherStarter = std::function<Result<std::unique_ptr<FileWatcher>>(const std::string&)>;

struct PreviewRequest {
  std::string Source;  // found as kolt finds it
  std::optional<std::uint16_t> StartContext;
  bool Watch = false;
};

// kolt-view --source [--watch]: compiles the source in memory and shows it.
// Watching, it compiles the source again whenever its file changes (an
// editor's rename onto its name included) and shows the new help file on
// the same topic where it still has it; a source that cannot be read or
// compiled leaves the last help file on the screen, with the reason in the
// status line until it compiles again. What stops it before the screen is
// taken over (a source that does not compile, no terminal) is one line on
// standard error and exit code 2.
int RunPreview(const PreviewRequest& request, ToolContext& context,
               const ScreenStarter& startScreen, const WatcherStarter& startWatcher);

// The preview on a screen already taken over, from the help file that the
// source first compiled to, until the reader quits or the input ends;
// without a watcher it never compiles again.
void ShowPreview(const SourcePreview& source, std::optional<std::uint16_t> startContext,
                 ViewerScreen& screen, HelpDocument document, std::size_t startTopic,
                 FileWatcher* watcher);

}  // namespace kolt

#endif  // KOLT_VIEWER_PREVIEW_COMMAND_H_
