// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_COMMAND_LINE_H_
#define KOLT_TOOL_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace kolt {

// An option a tool knows: its name ("--format", or "-o" for one that has
// only a letter) and the letter that also stands for it, if any.
struct KnownOption {
  std::string_view Name;
  char Letter = 0;
  bool TakesValue = false;
};

// An option as the command line gave it, by its known name.
struct GivenOption {
  std::string_view Name;
  std::string_view Value;  // empty for an option without a value
};

// The command line taken apart: the options in the order given, and the
// other arguments (operands) in theirs.
struct CommandLine {
  std::vector<GivenOption> Options;
  std::vector<std::string_view> Operands;

  bool Has(std::string_view name) const;
  // The value the option was given last, when it was given.
  std::optional<std::string_view> Last(std::string_view name) const;
};

// Takes a tool's arguments apart the GNU way: "--name=value" and "--name
// value"; letters alone ("-o FILE", "-oFILE") and bundled ("-ab", the last
// one taking the rest as its value); "--" ends the options, and "-" alone
// is an operand. An option may stand anywhere. The refusal, when there is
// one, is a CommandLineRefusal with the reason for the user ("unknown option
// --bogus").
Result<CommandLine> ParseCommandLine(std::span<const std::string_view> arguments,
                                     std::span<const KnownOption> options);

// A command line a tool cannot take, with the reason for the user; each
// tool's parse gives it, and ToolContext::RefuseCommandLine reports it.
Status CommandLineRefusal(std::string why);

}  // namespace kolt

#endif  // KOLT_TOOL_COMMAND_LINE_H_
