#include "dump/dump_command.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "dump/dump_json.h"
#include "dump/dump_text.h"
#include "dump/help_file_check.h"
#include "dump/help_file_survey.h"
#include "tool/input_file.h"

namespace kolt {

namespace {

constexpr std::string_view kDumpHelp =
    "Usage: kolt-dump [--json | --check] FILE\n"
    "\n"
    "Prints what the help file FILE holds: its header, its index, and every\n"
    "topic record in file order with its paragraphs and cross-references.\n"
    "FILE is found as kolt finds its files: as typed, with .hlp added when it\n"
    "has no extension, then upper-cased, then without regard to letter case.\n"
    "\n"
    "  --json     print the same as one JSON document\n"
    "  --check    print only the problems found\n"
    "  --help     print this text\n"
    "  --version  print the version\n"
    "\n"
    "Exit codes: 0 no problem; 1 a damaged file, or an error that --check\n"
    "found; 2 not a help file, not readable, a wrong command line, memory\n"
    "ran out or the output could not be written.\n";

}  // namespace

const ToolInfo kDumpTool{"kolt-dump", kDumpHelp, kDumpExitUnusable, kDumpExitUnusable};

namespace {

enum class DumpMode { kText, kJson, kCheck };

struct DumpRequest {
  DumpMode Mode = DumpMode::kText;
  std::string Path;
};

// The request, or the exit code when the command line settles the run.
using ParsedCommandLine = std::variant<DumpRequest, int>;

bool AsksForJson(std::span<const std::string_view> arguments) {
  return std::ranges::find(arguments, "--json") != arguments.end();
}

// A run that ends before any dump: the reason on standard error and, for
// --json, a document that says it on standard output.
int Fail(ToolContext& context, bool json, std::optional<std::string_view> file,
         std::string_view text) {
  if (file) {
    context.Messages.Report(*file, text);
  } else {
    context.Messages.Report(text);
  }
  if (json) context.Output.Write(RenderErrorJson(file, text));
  return kDumpExitUnusable;
}

int RefuseCommandLine(ToolContext& context, bool json, std::string_view why) {
  if (json) context.Output.Write(RenderErrorJson(std::nullopt, why));
  return context.RefuseCommandLine(why);
}

ParsedCommandLine ParseDumpArguments(std::span<const std::string_view> arguments,
                                     ToolContext& context) {
  bool json = AsksForJson(arguments);
  DumpRequest request;
  bool havePath = false;
  for (std::string_view argument : arguments) {
    if (argument == "--json" || argument == "--check") {
      DumpMode mode = argument == "--json" ? DumpMode::kJson : DumpMode::kCheck;
      if (request.Mode != DumpMode::kText && request.Mode != mode) {
        return RefuseCommandLine(context, json, "--json and --check exclude each other");
      }
      request.Mode = mode;
    } else if (argument.size() > 1 && argument.front() == '-') {
      return RefuseCommandLine(context, json, "unknown option " + std::string(argument));
    } else if (havePath) {
      return RefuseCommandLine(context, json, "one help file at a time");
    } else {
      request.Path = argument;
      havePath = true;
    }
  }
  if (!havePath) return RefuseCommandLine(context, json, "no help file named");
  return request;
}

// A header or index so damaged that nothing else can be read.
int ReportUnreadableStructure(const DumpRequest& request, const ReadError& error,
                              ToolContext& context) {
  bool json = request.Mode == DumpMode::kJson;
  if (error.Kind != ReadErrorKind::kDamaged) return Fail(context, json, request.Path, error.Text);
  if (json) {
    context.Output.Write(RenderDamageJson(error.Text));
  } else {
    context.Output.Write("error: " + error.Text + "\n");
  }
  return kDumpExitProblem;
}

int Dump(DumpRequest request, ToolContext& context) {
  request.Path = FindInputFile(context.Files, request.Path, kHelpFileExtension);
  ReadResult<HelpFileSurvey> surveyed = SurveyHelpFile(context.Files, request.Path);
  if (!surveyed) return ReportUnreadableStructure(request, surveyed.Error(), context);
  const HelpFileSurvey& survey = surveyed.Value();
  switch (request.Mode) {
    case DumpMode::kText:
      context.Output.Write(RenderDumpText(survey));
      break;
    case DumpMode::kJson:
      context.Output.Write(RenderDumpJson(survey));
      break;
    case DumpMode::kCheck: {
      std::vector<HelpFileProblem> problems = CheckHelpFile(survey);
      context.Output.Write(RenderProblems(problems));
      return HasErrors(problems) ? kDumpExitProblem : kDumpExitOk;
    }
  }
  return survey.Damage ? kDumpExitProblem : kDumpExitOk;
}

}  // namespace

int RunDumpCommand(std::span<const std::string_view> arguments, ToolContext& context) {
  ParsedCommandLine parsed = ParseDumpArguments(arguments, context);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  return Dump(std::get<DumpRequest>(parsed), context);
}

}  // namespace kolt
