// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/view_command.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "helpformat/help_file_format.h"
#include "platform/console.h"
#include "source/source_file.h"
#include "tool/command_line.h"
#include "tool/input_file.h"
#include "viewer/help_document.h"
#include "viewer/help_session.h"
#include "viewer/preview_command.h"
#include "viewer/viewer_frame.h"
#include "viewer/viewer_start.h"

namespace kolt {
namespace {

// Turns the command line into a running viewer. RunViewCommand parses the options and operands,
// then either passes a source on to RunPreview or loads a help file, chooses its start topic,
// checks for a terminal and calls RunViewer. RunViewer repeats paint, wait and apply until the
// session is finished or the input ends. ApplyScreenEvent and MissingTerminal are shared with the
// preview, so both ways of viewing treat keys and terminals alike.
constexpr int kExitStartFailed = 2;

// The exit codes are written out in this text, so a change to kExitStartFailed needs a change here
// as well.
constexpr std::string_view kViewerHelp =
    "Usage: kolt-view FILE [CONTEXT]\n"
    "       kolt-view --source [--watch] SOURCE [CONTEXT]\n"
    "\n"
    "Shows the help file FILE in the terminal, from the topic of the context\n"
    "number CONTEXT (0 to 65535) or else from the first topic of its index.\n"
    "FILE is found as kolt finds its files: as typed, with .hlp added when it\n"
    "has no extension, then upper-cased, then without regard to letter case.\n"
    "Standard input and standard output must be a terminal.\n"
    "\n"
    "  --source   FILE is a help source (.txt added as kolt adds it): compile it\n"
    "             in memory, as kolt would, and show it\n"
    "  --watch    with --source: compile it again whenever the file changes,\n"
    "             staying on the same topic; while it does not compile, the\n"
    "             last help file stays and the status line says why\n"
    "  --help     print this text\n"
    "  --version  print the version\n"
    "\n"
    "Exit codes: 0 the viewer was closed; 2 a wrong command line, a file that\n"
    "is not a sound help file, a source that does not compile, no such topic,\n"
    "no terminal, or memory ran out.\n";

}  // namespace

// Defined outside the unnamed namespaces, since the header declares it for other files to use.
const ToolInfo kViewerTool{kViewerName, kViewerHelp, kExitStartFailed, kExitStartFailed};

namespace {

// Returns 2 only when the screen cannot be started; from then on the result is 0, whether the
// reader quit or the input ended.
int RunViewer(HelpDocument document, std::size_t startTopic, ToolContext& context,
              const ScreenStarter& startScreen) {
  Result<std::unique_ptr<ViewerScreen>> started = startScreen();
  if (!started) {
    context.Messages.Report(started.Error().Message);
    return kExitStartFailed;
  }
  // `started` owns the screen until the function returns, so this pointer stays valid for the
  // whole loop.
  ViewerScreen* screen = started.Value().get();
  HelpSession session(std::move(document), startTopic, screen->Width(), screen->Height());
  while (!session.Finished()) {
    screen->Paint(RenderFrame(session));
    std::optional<ScreenEvent> event = screen->NextEvent();
    if (!event) break;
    ApplyScreenEvent(session, *event, *screen);
  }
  return 0;
}

// Two kinds of problem arrive as one string: the marker kViewerUsage, replaced by a sentence of
// its own, and a message that may begin with the tool's name.
int RefuseCommandLine(ToolContext& context, const std::string& problem) {
  if (problem == kViewerUsage) {
    return context.RefuseCommandLine("one help file and at most one context number");
  }
  std::string_view why = problem;
  // Both the name and the ": " after it must be there before anything is cut: the name followed by
  // ": bad number" becomes "bad number", while a message that merely starts with the same letters
  // stays whole.
  if (why.starts_with(kViewerName) && why.substr(kViewerName.size()).starts_with(": ")) {
    why.remove_prefix(kViewerName.size() + 2);
  }
  return context.RefuseCommandLine(why);
}

}  // namespace

// One event leads to at most one action, and the first kind that applies wins: a wake does
// nothing, a resize comes before a click, and what is left is a key. The new size is read from the
// screen, as the event only says that it changed.
void ApplyScreenEvent(HelpSession& session, const ScreenEvent& event, const ViewerScreen& screen) {
  if (event.Woken) return;
  if (event.Resized) {
    session.Resize(screen.Width(), screen.Height());
  } else if (event.Click) {
    session.Click(event.Click->first, event.Click->second);
  } else {
    session.Press(event.Key, event.Character);
  }
}

// Input is checked first, so when neither is a terminal only the input is named. The texts are
// literals, so the returned view stays valid.
std::optional<std::string_view> MissingTerminal() {
  if (!StandardInputIsTerminal()) return "standard input is not a terminal";
  if (!StandardOutputIsTerminal()) return "standard output is not a terminal";
  return std::nullopt;
}

int RunViewCommand(std::span<const std::string_view> arguments, ToolContext& context,
                   const ScreenStarter& startScreen, const WatcherStarter& startWatcher) {
  static constexpr KnownOption kOptions[] = {{"--source"}, {"--watch"}};
  auto commandLine = ParseCommandLine(arguments, kOptions);
  if (!commandLine) return context.RefuseCommandLine(commandLine.Error());
  const CommandLine& given = commandLine.Value();
  auto parsed = ParseViewerArguments(given.Operands);
  if (!parsed) return RefuseCommandLine(context, parsed.Error().Message);
  const ViewerArguments& viewer = parsed.Value();
  // Without --source there would be nothing to compile again, so --watch alone is refused before a
  // file is looked for.
  if (given.Has("--watch") && !given.Has("--source")) {
    return context.RefuseCommandLine("--watch goes with --source");
  }
  if (given.Has("--source")) {
    // Only the default extension differs from the search for a help file below; loading, start
    // topic and terminal check are left to RunPreview.
    PreviewRequest request{
        .Source = FindInputFile(context.Files, viewer.HelpFile, kSourceFileExtension),
        .StartContext = viewer.StartContext,
        .Watch = given.Has("--watch")};
    return RunPreview(request, context, startScreen, startWatcher);
  }
  std::string path = FindInputFile(context.Files, viewer.HelpFile, kHelpFileExtension);
  auto document = HelpDocument::Load(context.Files, path);
  if (!document) {
    context.Messages.Report(path, document.Error().Reason());
    return kExitStartFailed;
  }
  auto start = ChooseStartTopic(document.Value(), viewer.StartContext);
  if (!start) {
    context.Messages.Report(path, start.Error().Message);
    return kExitStartFailed;
  }
  // The terminal is checked after the file and the topic, so a problem with those is reported even
  // when the output is redirected.
  if (auto missing = MissingTerminal()) {
    context.Messages.Report(*missing);
    return kExitStartFailed;
  }
  return RunViewer(std::move(document.Value()), start.Value(), context, startScreen);
}

}  // namespace kolt
