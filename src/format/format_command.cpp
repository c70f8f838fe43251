// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "format/format_command.h"

#include <charconv>
#include <string>
#include <vector>

#include "format/source_format.h"
#include "source/source_file.h"
#include "tool/command_line.h"
#include "tool/file_contents.h"
#include "tool/input_file.h"
#include "tool/output_file.h"
#include "tool/unified_diff.h"

namespace kolt {
namespace {

constexpr int kFormatExitOk = 0;
constexpr int kFormatExitUnformatted = 1;
constexpr int kFormatExitTrouble = 2;

constexpr std::string_view kFormatUsage =
    "Usage: kolt-format [OPTION]... SOURCE...\n"
    "Lay help sources out: wrapped paragraphs filled, header lines tidied, trailing\n"
    "blanks that kolt ignores removed, line ends kept. The result is compiled\n"
    "beside the source in memory and must give the same help file and the same\n"
    "messages byte for byte; a place where it would not is left as it is.\n"
    "\n"
    "  -w, --width=N     fill wrapped paragraphs to N characters (default 78)\n"
    "  -i, --in-place    rewrite each SOURCE that changes\n"
    "  -o, --output=FILE write the one SOURCE's layout to FILE\n"
    "      --check       change nothing; print a diff and exit 1 when a SOURCE\n"
    "                    is not laid out so\n"
    "      --help        print this help and exit\n"
    "      --version     print the version and exit\n"
    "\n"
    "Without -i, -o or --check the layout of the one SOURCE goes to standard output.\n"
    "Exit codes: 0 done (with --check: every source laid out); 1 --check found a\n"
    "source to lay out; 2 a wrong command line, or a source that could not be\n"
    "read, formatted or written.\n";

constexpr OptionSpec kOptions[] = {
    {"--width", 'w', true},
    {"--in-place", 'i', false},
    {"--output", 'o', true},
    {"--check", 0, false},
};

}  // namespace

const ToolInfo kFormatTool{.Name = "kolt-format",
                           .Help = kFormatUsage,
                           .CommandLineExit = kFormatExitTrouble,
                           .FailureExit = kFormatExitTrouble};

int RunFormatCommand(std::span<const std::string_view> arguments, ToolContext& context) {
  auto parsed = ParseCommandLine(arguments, kOptions);
  if (!parsed) return context.RefuseCommandLine(parsed.Error());
  const CommandLine& line = parsed.Value();
  std::size_t width = kDefaultFormatWidth;
  if (std::optional<std::string_view> given = line.Last("--width")) {
    auto [end, error] = std::from_chars(given->data(), given->data() + given->size(), width);
    if (error != std::errc() || end != given->data() + given->size() || width < 1) {
      return context.RefuseCommandLine("--width takes a number of characters from 1");
    }
  }
  bool inPlace = line.Has("--in-place");
  bool check = line.Has("--check");
  std::optional<std::string_view> output = line.Last("--output");
  if (line.Operands.empty()) return context.RefuseCommandLine("no source to format");
  if (int(inPlace) + int(check) + int(output.has_value()) > 1) {
    return context.RefuseCommandLine("--in-place, --output and --check exclude each other");
  }
  if (!inPlace && !check && line.Operands.size() != 1) {
    return context.RefuseCommandLine("one source at a time, unless --in-place or --check");
  }
  int exit = kFormatExitOk;
  for (std::string_view operand : line.Operands) {
    std::string path = FindInputFile(context.Files, operand, kSourceFileExtension);
    Result<std::string> bytes = ReadFileContents(context.Files, path);
    if (!bytes) {
      context.Messages.Report(bytes.Error().Message);
      exit = kFormatExitTrouble;
      continue;
    }
    Result<FormattedSource> formatted = FormatSource(bytes.Value(), width);
    if (!formatted) {
      context.Messages.Report(path, formatted.Error().Message);
      exit = kFormatExitTrouble;
      continue;
    }
    const std::string& laidOut = formatted.Value().Bytes;
    if (formatted.Value().ParagraphsKept) {
      context.Messages.Report(path,
                              "paragraphs left as they are: filling them would change the help "
                              "file or kolt's messages");
    }
    if (check) {
      std::string diff = UnifiedDiff(path, bytes.Value(), laidOut);
      context.Output.Write(diff);
      if (!diff.empty() && exit == kFormatExitOk) exit = kFormatExitUnformatted;
      continue;
    }
    if (!inPlace && !output) {
      context.Output.Write(laidOut);
      continue;
    }
    if (inPlace && laidOut == bytes.Value()) continue;
    std::string target = inPlace ? path : FindOutputFile(context.Files, *output);
    std::vector<std::string> inputs;
    if (!inPlace) inputs.push_back(path);
    if (Status written = ReplaceFile(context.Files, target, laidOut, inputs); !written) {
      context.Messages.Report(target, written.Message);
      exit = kFormatExitTrouble;
    }
  }
  return exit;
}

}  // namespace kolt
