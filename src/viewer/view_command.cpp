// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/view_command.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "helpformat/help_file_format.h"
#include "platform/console.h"
#include "tool/command_line.h"
#include "tool/input_file.h"
#include "viewer/help_document.h"
#include "viewer/help_session.h"
#include "viewer/viewer_frame.h"
#include "viewer/viewer_start.h"

namespace kolt {
namespace {

constexpr int kExitStartFailed = 2;

constexpr std::string_view kViewerHelp =
    "Usage: kolt-view FILE [CONTEXT]\n"
    "\n"
    "Shows the help file FILE in the terminal, from the topic of the context\n"
    "number CONTEXT (0 to 65535) or else from the first topic of its index.\n"
    "FILE is found as kolt finds its files: as typed, with .hlp added when it\n"
    "has no extension, then upper-cased, then without regard to letter case.\n"
    "Standard input and standard output must be a terminal.\n"
    "\n"
    "  --help     print this text\n"
    "  --version  print the version\n"
    "\n"
    "Exit codes: 0 the viewer was closed; 2 a wrong command line, a file that\n"
    "is not a sound help file, no such topic, no terminal, or memory ran out.\n";

}  // namespace

const ToolInfo kViewerTool{kViewerName, kViewerHelp, kExitStartFailed, kExitStartFailed};

namespace {

int RunViewer(HelpDocument document, std::size_t startTopic, ToolContext& context,
              const ScreenStarter& startScreen) {
  std::string error;
  std::unique_ptr<ViewerScreen> screen = startScreen(error);
  if (!screen) {
    context.Messages.Report(error);
    return kExitStartFailed;
  }
  HelpSession session(std::move(document), startTopic, screen->Width(), screen->Height());
  while (!session.Finished()) {
    screen->Paint(RenderFrame(session));
    std::optional<ScreenEvent> event = screen->NextEvent();
    if (!event) break;
    if (event->Resized) {
      session.Resize(screen->Width(), screen->Height());
    } else if (event->Click) {
      session.Click(event->Click->first, event->Click->second);
    } else {
      session.Press(event->Key, event->Character);
    }
  }
  return 0;
}

// The screen is only taken over where both ends are a terminal: escape
// sequences must never end up in a file or a pipe.
std::optional<std::string_view> MissingTerminal() {
  if (!StandardInputIsTerminal()) return "standard input is not a terminal";
  if (!StandardOutputIsTerminal()) return "standard output is not a terminal";
  return std::nullopt;
}

int RefuseCommandLine(ToolContext& context, const std::string& problem) {
  if (problem == kViewerUsage) {
    return context.RefuseCommandLine("one help file and at most one context number");
  }
  std::string_view why = problem;
  if (why.starts_with(kViewerName) && why.substr(kViewerName.size()).starts_with(": ")) {
    why.remove_prefix(kViewerName.size() + 2);
  }
  return context.RefuseCommandLine(why);
}

}  // namespace

int RunViewCommand(std::span<const std::string_view> arguments, ToolContext& context,
                   const ScreenStarter& startScreen) {
  auto commandLine = ParseCommandLine(arguments, {});
  if (const auto* why = std::get_if<std::string>(&commandLine)) {
    return context.RefuseCommandLine(*why);
  }
  auto parsed = ParseViewerArguments(std::get<CommandLine>(commandLine).Operands);
  if (const auto* usage = std::get_if<std::string>(&parsed)) {
    return RefuseCommandLine(context, *usage);
  }
  const ViewerArguments& viewer = std::get<ViewerArguments>(parsed);
  std::string path = FindInputFile(context.Files, viewer.HelpFile, kHelpFileExtension);
  auto document = HelpDocument::Load(context.Files, path);
  if (!document) {
    context.Messages.Report(path, document.Error().Reason());
    return kExitStartFailed;
  }
  auto start = ChooseStartTopic(document.Value(), viewer.StartContext);
  if (const auto* problem = std::get_if<std::string>(&start)) {
    context.Messages.Report(path, *problem);
    return kExitStartFailed;
  }
  if (auto missing = MissingTerminal()) {
    context.Messages.Report(*missing);
    return kExitStartFailed;
  }
  return RunViewer(std::move(document.Value()), std::get<std::size_t>(start), context, startScreen);
}

}  // namespace kolt
