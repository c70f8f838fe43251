#include "dump/dump_command.h"

#include <string>
#include <variant>

#include "dump/dump_json.h"
#include "dump/dump_text.h"
#include "dump/help_file_check.h"
#include "dump/help_file_survey.h"

namespace kolt {

const std::string_view kDumpUsage =
    "Usage: kolt-dump [--json | --check] FILE\n"
    "\n"
    "Prints what the help file FILE holds: its header, its index, and every\n"
    "topic record in file order with its paragraphs and cross-references.\n"
    "\n"
    "  --json   print the same as one JSON document\n"
    "  --check  print only the problems found\n"
    "  --help   print this text\n"
    "\n"
    "Exit codes: 0 no problem; 1 a damaged file, or an error that --check\n"
    "found; 2 not a help file, not readable, or a wrong command line.\n";

namespace {

enum class DumpMode { kText, kJson, kCheck };

struct DumpRequest {
  DumpMode Mode = DumpMode::kText;
  std::string Path;
};

constexpr std::string_view kProgram = "kolt-dump: ";

int RefuseCommandLine(Console& console, std::string_view why) {
  console.Write(std::string(kProgram).append(why).append("\n"));
  console.Write("Usage: kolt-dump [--json | --check] FILE (kolt-dump --help tells more)\n");
  return kDumpExitUnusable;
}

// The request, or the exit code when the command line settles the run.
using ParsedCommandLine = std::variant<DumpRequest, int>;

ParsedCommandLine ParseDumpArguments(std::span<const std::string_view> arguments,
                                     Console& console) {
  DumpRequest request;
  bool havePath = false;
  for (std::string_view argument : arguments) {
    if (argument == "--help") {
      console.Write(kDumpUsage);
      return kDumpExitOk;
    }
    if (argument == "--json" || argument == "--check") {
      DumpMode mode = argument == "--json" ? DumpMode::kJson : DumpMode::kCheck;
      if (request.Mode != DumpMode::kText && request.Mode != mode) {
        return RefuseCommandLine(console, "--json and --check exclude each other");
      }
      request.Mode = mode;
    } else if (argument.size() > 1 && argument.front() == '-') {
      return RefuseCommandLine(console, "unknown option " + std::string(argument));
    } else if (havePath) {
      return RefuseCommandLine(console, "one help file at a time");
    } else {
      request.Path = argument;
      havePath = true;
    }
  }
  if (!havePath) return RefuseCommandLine(console, "no help file named");
  return request;
}

// A header or index so damaged that nothing else can be read.
int ReportUnreadableStructure(const DumpRequest& request, const ReadError& error,
                              Console& console) {
  if (error.Kind != ReadErrorKind::kDamaged) {
    console.Write(std::string(kProgram).append(request.Path).append(": ").append(error.Text) +
                  "\n");
    return kDumpExitUnusable;
  }
  if (request.Mode == DumpMode::kJson) {
    console.Write(RenderDamageJson(error.Text));
  } else {
    console.Write("error: " + error.Text + "\n");
  }
  return kDumpExitProblem;
}

int Dump(const DumpRequest& request, Console& console, FileSystem& fileSystem) {
  ReadResult<HelpFileSurvey> surveyed = SurveyHelpFile(fileSystem, request.Path);
  if (!surveyed) return ReportUnreadableStructure(request, surveyed.Error(), console);
  const HelpFileSurvey& survey = surveyed.Value();
  switch (request.Mode) {
    case DumpMode::kText:
      console.Write(RenderDumpText(survey));
      break;
    case DumpMode::kJson:
      console.Write(RenderDumpJson(survey));
      break;
    case DumpMode::kCheck: {
      std::vector<HelpFileProblem> problems = CheckHelpFile(survey);
      console.Write(RenderProblems(problems));
      return HasErrors(problems) ? kDumpExitProblem : kDumpExitOk;
    }
  }
  return survey.Damage ? kDumpExitProblem : kDumpExitOk;
}

}  // namespace

int RunDumpCommand(std::span<const std::string_view> arguments, Console& console,
                   FileSystem& fileSystem) {
  ParsedCommandLine parsed = ParseDumpArguments(arguments, console);
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  return Dump(std::get<DumpRequest>(parsed), console, fileSystem);
}

}  // namespace kolt
