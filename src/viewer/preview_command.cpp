// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/preview_command.h"

#include <utility>
#include <variant>

#include "viewer/help_session.h"
#include "viewer/source_preview.h"
#include "viewer/viewer_start.h"

namespace kolt {
namespace {

constexpr int kExitStartFailed = 2;

// The preview on the screen: the session on the last help file that
// compiled, and why the source as it stands now does not show, if so.
class LivePreview {
 public:
  LivePreview(const SourcePreview& source, std::optional<std::uint16_t> startContext,
              ViewerScreen& screen, HelpDocument document, std::size_t startTopic)
      : source_(source),
        startContext_(startContext),
        screen_(screen),
        session_(std::make_unique<HelpSession>(std::move(document), startTopic, screen.Width(),
                                               screen.Height())) {}

  void Run(FileWatcher* watcher) {
    if (watcher != nullptr) screen_.WakeEvery(kWatchMilliseconds);
    while (!session_->Finished()) {
      if (!problem_.empty() && session_->Message().empty()) session_->Notify(problem_);
      screen_.Paint(RenderFrame(*session_));
      std::optional<ScreenEvent> event = screen_.NextEvent();
      if (!event) break;
      if (event->Woken) {
        if (watcher != nullptr && watcher->TakeChange()) Rebuild();
        continue;
      }
      ApplyScreenEvent(*session_, *event, screen_);
    }
  }

 private:
  void Rebuild() {
    std::variant<HelpDocument, std::string> built = source_.Build();
    if (auto* problem = std::get_if<std::string>(&built)) {
      problem_ = std::move(*problem);
      session_->Notify(problem_);
      return;
    }
    problem_.clear();
    HelpDocument& document = std::get<HelpDocument>(built);
    // The same topic is the one with the same first context number.
    std::optional<std::size_t> same;
    const std::vector<std::uint16_t>& numbers =
        session_->Document().Topics()[session_->CurrentTopic()].ContextNumbers;
    if (!numbers.empty()) same = document.FindTopic(numbers.front());
    std::size_t topic = 0;
    if (same) {
      topic = *same;
    } else if (auto start = ChooseStartTopic(document, startContext_);
               std::holds_alternative<std::size_t>(start)) {
      topic = std::get<std::size_t>(start);
    }
    int topLine = session_->TopLine();
    auto rebuilt = std::make_unique<HelpSession>(std::move(document), topic, screen_.Width(),
                                                 screen_.Height());
    if (same) rebuilt->ScrollToLine(topLine);
    rebuilt->TakeHistory(*session_);
    session_ = std::move(rebuilt);
    session_->Notify(source_.Path() + " compiled again.");
  }

  const SourcePreview& source_;
  std::optional<std::uint16_t> startContext_;
  ViewerScreen& screen_;
  std::unique_ptr<HelpSession> session_;
  std::string problem_;
};

}  // namespace

int RunPreview(const PreviewRequest& request, ToolContext& context,
               const ScreenStarter& startScreen, const WatcherStarter& startWatcher) {
  SourcePreview source(context.Files, request.Source);
  std::variant<HelpDocument, std::string> built = source.Build();
  if (const auto* problem = std::get_if<std::string>(&built)) {
    context.Messages.Report(*problem);
    return kExitStartFailed;
  }
  HelpDocument& document = std::get<HelpDocument>(built);
  auto start = ChooseStartTopic(document, request.StartContext);
  if (const auto* problem = std::get_if<std::string>(&start)) {
    context.Messages.Report(request.Source, *problem);
    return kExitStartFailed;
  }
  std::unique_ptr<FileWatcher> watcher;
  if (request.Watch) {
    Result<std::unique_ptr<FileWatcher>> started = startWatcher(request.Source);
    if (!started) {
      context.Messages.Report(request.Source, "cannot be watched: " + started.Error().Reason());
      return kExitStartFailed;
    }
    watcher = std::move(started).Value();
  }
  if (auto missing = MissingTerminal()) {
    context.Messages.Report(*missing);
    return kExitStartFailed;
  }
  std::string error;
  std::unique_ptr<ViewerScreen> screen = startScreen(error);
  if (!screen) {
    context.Messages.Report(error);
    return kExitStartFailed;
  }
  ShowPreview(source, request.StartContext, *screen, std::move(document),
              std::get<std::size_t>(start), watcher.get());
  return 0;
}

void ShowPreview(const SourcePreview& source, std::optional<std::uint16_t> startContext,
                 ViewerScreen& screen, HelpDocument document, std::size_t startTopic,
                 FileWatcher* watcher) {
  LivePreview(source, startContext, screen, std::move(document), startTopic).Run(watcher);
}

}  // namespace kolt
