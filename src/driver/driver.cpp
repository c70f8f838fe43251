// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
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

int DriveCompiler(std::span<const std::string_view> arguments, Console& console, Messages& messages,
                  FileSystem& fileSystem) {
  console.Write(kBanner);
  if (arguments.empty() || arguments[0] == "/?") {
    console.Write(kSyntaxMessage);
    return 0;
  }
  NamedFile source = LocateSource(fileSystem, arguments[0]);
  if (!FileIsPresent(fileSystem, source.Path)) {
    messages.ReportError(MessageKind::kFileNotFound, source.Name);
  }
  std::optional<std::string_view> helpArgument;
  if (arguments.size() >= 2) helpArgument = arguments[1];
  NamedFile help = LocateHelpFile(fileSystem, source, helpArgument);
  return Run(RunFiles{source.Name, source.Path, help.Name, help.Path}, messages, fileSystem);
}

}  // namespace

int RunCompiler(std::span<const std::string_view> arguments, Console& console,
                FileSystem& fileSystem) {
  Messages messages(console);
  try {
    return DriveCompiler(arguments, console, messages, fileSystem);
  } catch (const FatalExit& exit) {
    return exit.ExitCode;
  } catch (const std::bad_alloc&) {
    // Memory ran out before the run took over (the run reports it itself).
    messages.ReportOutOfMemory();
    return 1;
  } catch (...) {
    // Every failure of a run is reported where it is found; what comes here
    // is a fault of the program, which still ends the run with an error
    // rather than an abort.
    try {
      messages.ReportError(MessageKind::kInternalError);
    } catch (const FatalExit& exit) {
      return exit.ExitCode;
    }
  }
}

int RunDriver(std::span<char*> arguments) {
  IgnoreWriteSignals();
  try {
    std::vector<std::string_view> commandLine;
    for (std::size_t i = 1; i < arguments.size(); ++i) commandLine.emplace_back(arguments[i]);
    return RunCompiler(commandLine, StandardOutput(), PosixFileSystem());
  } catch (const std::bad_alloc&) {
    StandardOutput().Write(kOutOfMemoryLine);
    return 1;
  }
}

}  // namespace kolt
