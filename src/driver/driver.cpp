#include "driver/driver.h"

#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "driver/banner.h"
#include "driver/file_names.h"
#include "driver/run.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "report/messages.h"

namespace kolt {
namespace {

int DriveCompiler(std::span<const std::string_view> arguments, Messages& messages,
                  FileSystem& fileSystem) {
  messages.console().Write(kBanner);
  if (arguments.empty() || arguments[0] == "/?") {
    messages.console().Write(kSyntaxMessage);
    return 0;
  }
  NamedFile source = LocateSource(fileSystem, arguments[0]);
  if (!FileIsPresent(fileSystem, source.path)) {
    messages.ReportError(JoinShort({"File not found: \"", source.name, "\""}));
  }
  std::optional<std::string_view> helpArgument;
  if (arguments.size() >= 2) helpArgument = arguments[1];
  NamedFile help = LocateHelpFile(fileSystem, source, helpArgument);
  return Run(RunFiles{source.name, source.path, help.name, help.path}, messages, fileSystem);
}

}  // namespace

int RunDriver(std::span<char*> arguments) {
  IgnoreBrokenPipe();
  std::vector<std::string_view> commandLine;
  for (std::size_t i = 1; i < arguments.size(); ++i) commandLine.emplace_back(arguments[i]);
  Messages messages(StandardOutput());
  try {
    return DriveCompiler(commandLine, messages, PosixFileSystem());
  } catch (const FatalExit& exit) {
    return exit.exitCode;
  } catch (const std::bad_alloc&) {
    // Memory ran out before the run took over (the run reports it itself).
    messages.console().Write(kOutOfMemoryLine);
    return 1;
  }
}

}  // namespace kolt
