// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/preview_command.h"

#include <utility>

#include "viewer/help_session.h"
#include "viewer/source_preview.h"
#include "viewer/viewer_start.h"

namespace kolt {
namespace {

// Compiles a help source in memory, shows it, and puts a newly compiled document on the same
// screen when the watcher sees a change. RunPreview first does what can fail (compile, start
// topic, watcher, terminal, screen), with one message and exit code 2 for a failure, then hands
// the document to ShowPreview. There a LivePreview owns the session and runs the paint and event
// loop. Rebuild replaces that session only once a compile has succeeded, so a broken source leaves
// the last document showing.
constexpr int kExitStartFailed = 2;

// The preview on the screen: the session on the last help file that
// compiled, and why the source as it stands now does not show, if so.
class LivePreview {
 public:
  // The source and the screen are held by reference and must outlive the preview; the document
  // moves into the session.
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
      // The problem is put back whenever the session has no message of its own, so it outlasts
      // other messages and goes only when Rebuild clears it.
      if (!problem_.empty() && session_->Message().empty()) session_->Notify(problem_);
      screen_.Paint(RenderFrame(*session_));
      std::optional<ScreenEvent> event = screen_.NextEvent();
      if (!event) break;
      if (event->Woken) {
        // A wake is only the moment to ask the watcher; without a change the session stays as it
        // is.
        if (watcher != nullptr && watcher->TakeChange()) Rebuild();
        continue;
      }
      ApplyScreenEvent(*session_, *event, screen_);
    }
  }

 private:
  void Rebuild() {
    Result<HelpDocument> built = source_.Build();
    if (!built) {
      problem_ = built.Error().Message;
      session_->Notify(problem_);
      return;
    }
    problem_.clear();
    HelpDocument& document = built.Value();
    // The same topic is the one with the same first context number.
    std::optional<std::size_t> same;
    // This refers into the old session's document, so it must be used before session_ is replaced
    // below.
    const std::vector<std::uint16_t>& numbers =
        session_->Document().Topics()[session_->CurrentTopic()].ContextNumbers;
    if (!numbers.empty()) same = document.FindTopic(numbers.front());
    // Without a match the preview opens at the start topic asked for, or at topic 0 when the new
    // document has no such topic.
    std::size_t topic = 0;
    if (same) {
      topic = *same;
    } else if (Result<std::size_t> start = ChooseStartTopic(document, startContext_)) {
      topic = start.Value();
    }
    // The old line is kept only for the same topic, since it says nothing about a place in another
    // one.
    int topLine = session_->TopLine();
    auto rebuilt = std::make_unique<HelpSession>(std::move(document), topic, screen_.Width(),
                                                 screen_.Height());
    if (same) rebuilt->ScrollToLine(topLine);
    // The history must be taken before the assignment below, which destroys the old session.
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
  Result<HelpDocument> built = source.Build();
  if (!built) {
    context.Messages.Report(built.Error().Message);
    return kExitStartFailed;
  }
  HelpDocument& document = built.Value();
  Result<std::size_t> start = ChooseStartTopic(document, request.StartContext);
  if (!start) {
    context.Messages.Report(request.Source, start.Error().Message);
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
  Result<std::unique_ptr<ViewerScreen>> screen = startScreen();
  if (!screen) {
    context.Messages.Report(screen.Error().Message);
    return kExitStartFailed;
  }
  // The document stays in `built` until this move, so its start topic had to be chosen earlier.
  // The watcher is lent as a plain pointer, null when not watching.
  ShowPreview(source, request.StartContext, *screen.Value(), std::move(document), start.Value(),
              watcher.get());
  return 0;
}

void ShowPreview(const SourcePreview& source, std::optional<std::uint16_t> startContext,
                 ViewerScreen& screen, HelpDocument document, std::size_t startTopic,
                 FileWatcher* watcher) {
  LivePreview(source, startContext, screen, std::move(document), startTopic).Run(watcher);
}

}  // namespace kolt
