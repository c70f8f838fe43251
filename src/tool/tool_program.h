// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_TOOL_PROGRAM_H_
#define KOLT_TOOL_TOOL_PROGRAM_H_

#include <functional>
#include <span>
#include <string_view>

#include "common/status.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "tool/diagnostics.h"

namespace kolt {

// What the conventions every tool but kolt follows need to know of it.
struct ToolInfo {
  std::string_view Name;    // "kolt-dump"
  std::string_view Help;    // printed for --help, ended by a line end
  int CommandLineExit = 2;  // the exit code of a wrong command line
  int FailureExit = 1;      // of memory running out or results that could not be written
  // Each write to standard output goes out at once, for a peer that waits
  // for every answer; otherwise it goes out in blocks.
  bool WritesAtOnce = false;
};

// What a tool's body works with: its results go to Output, everything else
// it has to say to Diagnostics.
struct ToolContext {
  const ToolInfo& Tool;
  Console& Output;
  Diagnostics& Messages;
  FileSystem& Files;

  // A wrong command line: the reason, and where to learn more, in one line
  // on standard error; gives the exit code for it.
  int RefuseCommandLine(std::string_view why) const;
  // The same for a parse's refusal (CommandLineRefusal).
  int RefuseCommandLine(const Status& refusal) const { return RefuseCommandLine(refusal.Message); }
};

// The body of a tool: the arguments after the program's name; returns the
// exit code.
using ToolBody = std::function<int(std::span<const std::string_view>, ToolContext&)>;

// Runs a tool with the conventions: --help prints the help on Output and
// --version the package version, both exit 0 whatever else the command line
// holds before a "--"; memory running out ends the run with one line and FailureExit.
int RunTool(std::span<const std::string_view> arguments, ToolContext& context,
            const ToolBody& body);

// main() of a tool: RunTool on this process's command line, standard output
// and standard error; standard output is checked to the last byte and its
// close, and a failure there is reported and ends with FailureExit.
int RunToolMain(const ToolInfo& tool, int argc, char** argv, const ToolBody& body);

}  // namespace kolt

#endif  // KOLT_TOOL_TOOL_PROGRAM_H_
