// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/check_command.h"

#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/finding.h"
#include "check/fix_sources.h"
#include "check/source_analysis.h"
#include "common/status.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "source/source_file.h"
#include "tool/command_line.h"
#include "tool/input_file.h"

namespace kolt::check {

namespace {

// Turns a command line into a set of checked sources and writes them out in one of three formats.
// The parser fills a CheckRequest and refuses a bad line before a source is opened. The sources
// are then analysed one after another, or handed to FixSources, which gives them back already
// checked. A source that cannot be read is reported and passed over, so the others still reach the
// report. The exit code is settled last: unusable outranks problems, and problems outrank clean.
constexpr std::string_view kCheckUsage =
    "Usage: kolt-check SOURCE... [--format gnu|json|sarif] [--werror] [--disable ID]\n"
    "                  [--enable ID] [--quiet] [--column-unit=byte|utf-8]\n"
    "                  [--fix [--dry-run]]\n"
    "\n"
    "Reports every problem of each help source at its place, as kolt reads the\n"
    "source: kolt's own errors and warnings, and what kolt accepts but changes.\n"
    "A source is found as kolt finds it (\".txt\" is added to a name without an\n"
    "extension).\n"
    "\n"
    "  --format gnu     path:line:column: severity: text [id] (the default)\n"
    "  --format json    one JSON document\n"
    "  --format sarif   a SARIF 2.1.0 log, for code scanning services\n"
    "  --werror         a warning fails the check as an error does\n"
    "  --disable ID     leave out the warnings ID (repeatable)\n"
    "  --enable ID      report the warnings ID, also one that is off by default\n"
    "  --quiet          no summary line after the diagnostics\n"
    "  --column-unit=U  count columns in bytes (byte, the default) or in UTF-8\n"
    "                   characters (utf-8)\n"
    "  --fix            rewrite each source with the fixes that are safe: a problem\n"
    "                   with exactly one suggestion, mended only where kolt's help\n"
    "                   file and messages change as intended; then report what is\n"
    "                   left\n"
    "  --dry-run        with --fix: change nothing, print the fixes as a diff\n"
    "  --list-checks    print every identifier, whether it is on, and why\n"
    "  --help           print this text\n"
    "  --version        print the version\n"
    "\n"
    "Lines count from 1, columns from 1 in bytes unless --column-unit=utf-8.\n"
    "Exit codes: 0 no error; 1 an error, or a warning with --werror (with --fix\n"
    "--dry-run: a fix to make); 2 the check could not run: a wrong command line, a\n"
    "source that cannot be read (or, with --fix, is not UTF-8 text, changed while\n"
    "it ran or cannot be rewritten), output that could not be written, or memory\n"
    "ran out.\n";

}  // namespace

// Both exits carry the unusable code, so that a script can tell a check that could not run from
// one that ran and found problems.
const ToolInfo kCheckTool{.Name = "kolt-check",
                          .Help = kCheckUsage,
                          .CommandLineExit = kCheckExitUnusable,
                          .FailureExit = kCheckExitUnusable};

namespace {

enum class Format { kGnu, kJson, kSarif };

// The defaults are what a line with sources and no options asks for. Sources holds the names as
// they were typed; the file each one stands for is looked up only when the sources are read.
struct CheckRequest {
  std::vector<std::string> Sources;
  Format Shape = Format::kGnu;
  bool Werror = false;
  bool Quiet = false;
  bool Fix = false;
  bool DryRun = false;
  ColumnUnit Columns = ColumnUnit::kByte;
  CheckOptions Options;
  bool ListChecks = false;  // only the list of checks, nothing else
};

// Compares whole identifiers, letter case included, with the same table that --list-checks prints,
// so an ID copied from that list is accepted.
bool IsKnownId(std::string_view id) {
  for (const CheckIdentifier& known : CheckIdentifiers()) {
    if (known.Id == id) return true;
  }
  return false;
}

// One line for each identifier, in the table's order, its fields parted by two spaces and not
// padded to line up. The on or off is the default: --enable and --disable on the same line do not
// show here, as Parse returns before it takes them.
std::string ListChecks() {
  std::string out;
  for (const CheckIdentifier& known : CheckIdentifiers()) {
    out.append(known.Id)
        .append(known.Level == Severity::kError ? "  error" : "  warning")
        .append(known.OnByDefault ? "  on  " : "  off  ")
        .append(known.Why)
        .append("\n");
  }
  return out;
}

// Keeps a view of the arguments, which must outlive the parser. The request it returns holds
// strings of its own.
class CheckArgumentParser {
 public:
  explicit CheckArgumentParser(std::span<const std::string_view> arguments)
      : arguments_(arguments) {}

  Result<CheckRequest> Parse() {
    // The four entries that end in true are those whose value TakeOption reads. A name added here
    // needs its own branch there, or it would be taken for --disable.
    static constexpr KnownOption kOptions[] = {{"--list-checks"},
                                               {"--werror"},
                                               {"--quiet"},
                                               {"--column-unit", 0, true},
                                               {"--format", 0, true},
                                               {"--enable", 0, true},
                                               {"--disable", 0, true},
                                               {"--fix"},
                                               {"--dry-run"}};
    Result<CommandLine> parsed = ParseCommandLine(arguments_, kOptions);
    if (!parsed) return parsed.Error();
    const CommandLine& commandLine = parsed.Value();
    CheckRequest request;
    // The list asks for nothing else: the other options are not judged.
    request.ListChecks = commandLine.Has("--list-checks");
    // A line that ParseCommandLine refuses fails even so, but a wrong value does not:
    // --list-checks --format xml prints the list.
    if (request.ListChecks) return request;
    // Options apply in the order given, so the last one wins: --format json --format gnu leaves
    // kGnu. The first refusal ends the parse.
    for (const GivenOption& option : commandLine.Options) {
      if (Status taken = TakeOption(option, request); !taken) return taken;
    }
    request.Sources.assign(commandLine.Operands.begin(), commandLine.Operands.end());
    if (request.Sources.empty()) return CommandLineRefusal("no help source named");
    // Tested after the loop, so that --dry-run may stand before --fix.
    if (request.DryRun && !request.Fix) return CommandLineRefusal("--dry-run goes with --fix");
    return request;
  }

 private:
  static Status TakeOption(const GivenOption& option, CheckRequest& request) {
    std::string_view value = option.Value;
    if (option.Name == "--werror") {
      request.Werror = true;
    } else if (option.Name == "--fix") {
      request.Fix = true;
    } else if (option.Name == "--dry-run") {
      request.DryRun = true;
    } else if (option.Name == "--quiet") {
      request.Quiet = true;
    } else if (option.Name == "--column-unit") {
      if (value != "byte" && value != "utf-8")
        return CommandLineRefusal(Concat({"unknown column unit ", value}));
      // The test above let only two values through, so anything but byte is utf-8 here.
      request.Columns = value == "byte" ? ColumnUnit::kByte : ColumnUnit::kCharacter;
    } else if (option.Name == "--format") {
      if (value == "gnu") {
        request.Shape = Format::kGnu;
      } else if (value == "json") {
        request.Shape = Format::kJson;
      } else if (value == "sarif") {
        request.Shape = Format::kSarif;
      } else {
        return CommandLineRefusal(Concat({"unknown format ", value}));
      }
    } else {
      // Only --enable and --disable are left. The ID goes into one set and out of the other, so it
      // is never in both and the later option decides: --disable X --enable X leaves X in Enable
      // alone.
      bool enable = option.Name == "--enable";
      if (!IsKnownId(value)) {
        return CommandLineRefusal(
            Concat({"unknown identifier ", value, " (--list-checks lists them)"}));
      }
      (enable ? request.Options.Enable : request.Options.Disable).insert(std::string(value));
      (enable ? request.Options.Disable : request.Options.Enable).erase(std::string(value));
    }
    return OkStatus();
  }

  std::span<const std::string_view> arguments_;
};

// With werror the first diagnostic of whatever level is enough; without it only an error counts.
// No sources, or none with diagnostics, gives false.
bool HasProblems(const std::vector<CheckedSource>& sources, bool werror) {
  for (const CheckedSource& source : sources) {
    for (const Diagnostic& diagnostic : source.Analysis.Diagnostics) {
      if (diagnostic.Level == Severity::kError || werror) return true;
    }
  }
  return false;
}

}  // namespace

int RunCheckCommand(std::span<const std::string_view> arguments, ToolContext& context,
                    bool colour) {
  Result<CheckRequest> parsed = CheckArgumentParser(arguments).Parse();
  if (!parsed) return context.RefuseCommandLine(parsed.Error());
  CheckRequest& request = parsed.Value();
  if (request.ListChecks) {
    context.Output.Write(ListChecks());
    return kCheckExitClean;
  }
  // Set before the branch, so that it holds for the fixing run as well as the plain one.
  request.Options.BuildOutline = false;

  bool unreadable = false;
  std::vector<CheckedSource> checked;
  if (request.Fix) {
    FixRun run = FixSources(request.Sources, request.Options, request.DryRun, context);
    // A dry run ends here without a report, so --format, --quiet and --werror have no effect on
    // it. Trouble is tested first: a run with both trouble and pending fixes is unusable.
    if (request.DryRun) {
      if (run.Trouble) return kCheckExitUnusable;
      return run.Pending ? kCheckExitProblems : kCheckExitClean;
    }
    checked = std::move(run.Checked);
    // Trouble while fixing does not stop the report; it only decides the exit code afterwards.
    unreadable = run.Trouble;
  }
  // With --fix the sources are read, fixed and checked again above.
  std::span<const std::string> unfixed(request.Sources);
  if (request.Fix) unfixed = {};
  for (const std::string& argument : unfixed) {
    std::string path = FindInputFile(context.Files, argument, kSourceFileExtension);
    Result<std::unique_ptr<SourceWindow>> window = SourceWindow::Open(context.Files, path);
    // A window that failed to open passes its error on as the analysis's error, so the one test
    // below covers both failures and the window's value is not touched without one.
    Result<SourceAnalysis> analysis =
        window ? AnalyseSource(context.Files, path, *window.Value(), request.Options)
               : Result<SourceAnalysis>(window.Error());
    if (!analysis) {
      context.Messages.Report(path, analysis.Error().Reason());
      unreadable = true;
      continue;
    }
    // The report needs only the places already worked out: the table of
    // lines, the largest thing the analysis holds, goes before it is made.
    analysis.Value().LineStarts = {};
    // The entry takes over the window and keeps it until this function returns, past the report.
    // Both results are known to hold values by now.
    checked.push_back(CheckedSource{.Path = path,
                                    .Source = std::move(window).Value(),
                                    .Analysis = std::move(analysis).Value()});
  }

  ReportStyle style{.Columns = request.Columns, .Colour = colour, .Summary = !request.Quiet};
  // A Format without a case here would write no report and still return an exit code.
  switch (request.Shape) {
    case Format::kGnu:
      RenderGnu(checked, style, context.Output);
      break;
    case Format::kJson:
      RenderJson(checked, style, context.Output);
      break;
    case Format::kSarif:
      RenderSarif(checked, style, context.Output);
      break;
  }
  // Tested before the problems: one source with errors and one that cannot be read give the
  // unusable code, though the errors have been reported.
  if (unreadable) return kCheckExitUnusable;
  return HasProblems(checked, request.Werror) ? kCheckExitProblems : kCheckExitClean;
}

int RunCheckOnTerminal(std::span<const std::string_view> arguments, ToolContext& context) {
  const char* noColour = std::getenv("NO_COLOR");
  // NO_COLOR set to an empty string counts as not set. The null test must come before the look at
  // its first character.
  bool colour = StandardOutputIsTerminal() && (noColour == nullptr || *noColour == '\0');
  return RunCheckCommand(arguments, context, colour);
}

}  // namespace kolt::check
