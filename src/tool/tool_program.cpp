// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/tool_program.h"

#include <exception>
#include <new>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/standard_streams.h"
#include "tool/checked_output.h"
#include "tool/package_version.h"

namespace kolt {

// Runs a command-line tool from main to exit code. RunToolMain wires standard output, diagnostics
// and files into a ToolContext and calls RunTool, which answers --help and --version itself or
// else hands the arguments to the tool's body. Output is finished last, once the body has
// returned.
int ToolContext::RefuseCommandLine(std::string_view why) const {
  Messages.Report(std::string(why) + " (" + std::string(Tool.Name) + " --help tells more)");
  return Tool.CommandLineExit;
}

int RunTool(std::span<const std::string_view> arguments, ToolContext& context,
            const ToolBody& body) {
  // The scan comes before the body sees anything, so --help works beside arguments the body would
  // refuse; of --help and --version, the first one given wins.
  for (std::string_view argument : arguments) {
    if (argument == "--") break;  // what follows is no option, whatever it reads
    if (argument == "--help") {
      context.Output.Write(context.Tool.Help);
      return 0;
    }
    if (argument == "--version") {
      context.Output.Write(std::string(context.Tool.Name) + " " + std::string(PackageVersion()) +
                           "\n");
      return 0;
    }
  }
  try {
    return body(arguments, context);
  } catch (const std::bad_alloc&) {
    context.Messages.ReportOutOfMemory();
    return context.Tool.FailureExit;
  }
}

int RunToolMain(const ToolInfo& tool, int argc, char** argv, const ToolBody& body) {
  IgnoreWriteSignals();
  FileSystem& files = PosixFileSystem();
  CheckedOutput output(files, StandardOutputHandle(),
                       tool.WritesAtOnce ? 0 : CheckedOutput::kBlockSize);
  Diagnostics diagnostics(tool.Name, StandardError());
  ToolContext context{tool, output, diagnostics, files};
  int exitCode = 0;
  try {
    // Building the list allocates, which is why it stands inside the try.
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    exitCode = RunTool(arguments, context, body);
  } catch (const std::bad_alloc&) {
    diagnostics.ReportOutOfMemory();
    exitCode = tool.FailureExit;
  }
  // Finished even after a failed run; an error here replaces the body's exit code, be it 0 or not.
  if (Status finished = output.Finish(); !finished) {
    diagnostics.Report("standard output", finished.Reason());
    exitCode = tool.FailureExit;
  }
  return exitCode;
}

}  // namespace kolt
