// kolt-view FILE [CONTEXT]: shows a compiled help file in the terminal.
// Whatever stops it before the screen is taken over (a wrong command line,
// a file that is not a sound help file) is one line on standard error and
// exit code 2.

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <exception>
#include <iostream>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "curses_screen.h"
#include "platform/file_system.h"
#include "viewer/help_document.h"
#include "viewer/help_session.h"
#include "viewer/viewer_frame.h"
#include "viewer/viewer_start.h"

namespace kolt {
namespace {

constexpr int kExitStartFailed = 2;

int Refuse(std::string_view line) {
  std::cerr << line << '\n';
  return kExitStartFailed;
}

// ncurses writes the characters in the locale's encoding; text that is
// not ASCII needs a UTF-8 one even where the environment names none.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

int RunViewer(HelpDocument document, std::size_t startTopic) {
  UseUtf8Locale();
  std::string error;
  std::unique_ptr<CursesScreen> screen = CursesScreen::Start(error);
  if (!screen) return Refuse(std::string(kViewerName) + ": " + error);
  HelpSession session(std::move(document), startTopic, screen->Width(), screen->Height());
  while (!session.Finished()) {
    screen->Paint(RenderFrame(session));
    std::optional<ScreenEvent> event = screen->NextEvent();
    if (!event) break;
    if (event->Resized) {
      session.Resize(screen->Width(), screen->Height());
    } else {
      session.Press(event->Key, event->Character);
    }
  }
  return 0;
}

int ViewHelpFile(std::span<const std::string_view> arguments) {
  auto parsed = ParseViewerArguments(arguments);
  if (const auto* usage = std::get_if<std::string>(&parsed)) return Refuse(*usage);
  const ViewerArguments& viewer = std::get<ViewerArguments>(parsed);
  auto document = HelpDocument::Load(PosixFileSystem(), viewer.HelpFile);
  if (!document) return Refuse(ViewerErrorLine(viewer.HelpFile, document.Error().Text));
  auto start = ChooseStartTopic(document.Value(), viewer.StartContext);
  if (const auto* problem = std::get_if<std::string>(&start)) {
    return Refuse(ViewerErrorLine(viewer.HelpFile, *problem));
  }
  return RunViewer(std::move(document.Value()), std::get<std::size_t>(start));
}

}  // namespace
}  // namespace kolt

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  try {
    return kolt::ViewHelpFile(arguments);
  } catch (const std::exception& failure) {
    return kolt::Refuse(std::string(kolt::kViewerName) + ": " + failure.what());
  }
}
