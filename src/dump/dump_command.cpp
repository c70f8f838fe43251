// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "dump/dump_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "dump/dump_json.h"
#include "dump/dump_text.h"
#include "dump/help_file_check.h"
#include "helpformat/help_file_format.h"
#include "helpformat/help_file_survey.h"
#include "helpformat/help_file_verdict.h"
#include "tool/command_line.h"
#include "tool/input_file.h"

namespace kolt {

namespace {

// Takes one dump from the argument list to an exit code. RunDumpCommand parses the arguments into
// a DumpRequest, then Dump opens the file, surveys it and drives one DumpFormat through Head, one
// Topic per record and Tail, so the loop need not know which output it makes. Damage in the file
// is part of the output and ends in kDumpExitProblem; a run that cannot go on ends through Fail or
// RefuseCommandLine instead. The exit code is settled only after Tail, because CheckFormat may
// still find errors there.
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

// Both exit codes handed to the shared conventions are 2, which keeps 1 free to mean that the file
// was read and has a problem.
const ToolInfo kDumpTool{"kolt-dump", kDumpHelp, kDumpExitUnusable, kDumpExitUnusable};

namespace {

enum class DumpMode { kText, kJson, kCheck };

// Path starts as the operand was typed; Dump replaces it with the path that was found before
// anything is opened.
struct DumpRequest {
  DumpMode Mode = DumpMode::kText;
  std::string Path;
};

constexpr KnownOption kDumpOptions[] = {{"--json"}, {"--check"}};

// Looks through the raw arguments, since it is needed exactly when parsing failed and no
// CommandLine exists. The search ends at "--", because what follows is an operand: "-- --json"
// names a file and gives false, while "--json --bogus" gives true and the refusal is written as
// JSON too.
bool AsksForJson(std::span<const std::string_view> arguments) {
  auto end = std::ranges::find(arguments, "--");
  return std::find(arguments.begin(), end, "--json") != end;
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
  // The document carries the same text as the message, and a null file when none was given.
  if (json) context.Output.Write(RenderErrorJson(file, text));
  return kDumpExitUnusable;
}

// Unlike Fail, this leaves the message and the exit code to the context, and its document has a
// null file because no file has been settled on yet.
int RefuseCommandLine(ToolContext& context, bool json, std::string_view why) {
  if (json) context.Output.Write(RenderErrorJson(std::nullopt, why));
  return context.RefuseCommandLine(why);
}

// Checks run in a fixed order and the first that fails gives the message: parsing, then the option
// clash, then the operand count. With both options and no file, the clash is what gets reported.
Result<DumpRequest> ParseDumpArguments(std::span<const std::string_view> arguments) {
  Result<CommandLine> parsed = ParseCommandLine(arguments, kDumpOptions);
  if (!parsed) return parsed.Error();
  const CommandLine& commandLine = parsed.Value();
  DumpRequest request;
  if (commandLine.Has("--json") && commandLine.Has("--check")) {
    return CommandLineRefusal("--json and --check exclude each other");
  }
  if (commandLine.Has("--json")) request.Mode = DumpMode::kJson;
  if (commandLine.Has("--check")) request.Mode = DumpMode::kCheck;
  // Must come before front() below, as must the check for no operand: together they leave exactly
  // one.
  if (commandLine.Operands.size() > 1) return CommandLineRefusal("one help file at a time");
  if (commandLine.Operands.empty()) return CommandLineRefusal("no help file named");
  request.Path = commandLine.Operands.front();
  return request;
}

// A header or index so damaged that nothing else can be read.
int ReportUnreadableStructure(const DumpRequest& request, const Status& error,
                              ToolContext& context) {
  bool json = request.Mode == DumpMode::kJson;
  // Only kDamaged means that the content was read and found bad, which is a result of the dump and
  // exits with 1. Any other code means the file could not be used, and exits with 2.
  if (error.Code != StatusCode::kDamaged) {
    return Fail(context, json, request.Path, error.Reason());
  }
  if (json) {
    // Damage is written to Output, not Messages, because it is what the dump has to say about the
    // file. The text dump and --check share the plain line below.
    context.Output.Write(RenderDamageJson(error.Message));
  } else {
    context.Output.Write("error: " + error.Message + "\n");
  }
  return kDumpExitProblem;
}

// One of the three outputs, written to `out` as the topics are walked.
class DumpFormat {
 public:
  // Needed because MakeFormat returns the formats as unique_ptr to this base, through which they
  // are destroyed.
  virtual ~DumpFormat() = default;
  virtual void Head(const HelpFileSurvey& survey, Console& out) = 0;
  virtual void Topic(const HelpFileSurvey& survey, const SurveyedTopic& topic, Console& out) = 0;
  virtual void Tail(const HelpFileSurvey& survey, Console& out) = 0;
  // Writes out what waits when the run ends before Tail.
  virtual void Flush(Console& /*out*/) {}
  // --check judges by what it found; the dumps by the verdict alone.
  virtual bool FoundErrors() const { return false; }
};

// Keeps no state: each piece is rendered and written at once, so the empty Flush of the base is
// enough.
class TextFormat final : public DumpFormat {
 public:
  void Head(const HelpFileSurvey& survey, Console& out) override {
    out.Write(RenderDumpHead(survey));
  }
  void Topic(const HelpFileSurvey& survey, const SurveyedTopic& topic, Console& out) override {
    out.Write(RenderDumpTopic(survey, topic));
  }
  void Tail(const HelpFileSurvey& survey, Console& out) override {
    out.Write(RenderDumpTail(survey));
  }
};

// The one format that holds output back between calls, inside JsonDump, and so the one that has to
// override Flush.
class JsonFormat final : public DumpFormat {
 public:
  void Head(const HelpFileSurvey& survey, Console& out) override { json_.Head(survey, out); }
  void Topic(const HelpFileSurvey& survey, const SurveyedTopic& topic, Console& out) override {
    json_.Topic(survey, topic, out);
  }
  void Tail(const HelpFileSurvey& survey, Console& out) override { json_.Tail(survey, out); }
  void Flush(Console& out) override { json_.Flush(out); }

 private:
  JsonDump json_;
};

// Prints problems in the order of the walk: those of the survey, those of each topic, then the
// damage. Each goes through Render, which also remembers whether an error was among them.
class CheckFormat final : public DumpFormat {
 public:
  void Head(const HelpFileSurvey& survey, Console& out) override {
    out.Write(Render(CheckSurvey(survey)));
  }
  void Topic(const HelpFileSurvey& survey, const SurveyedTopic& topic, Console& out) override {
    out.Write(Render(CheckTopic(survey, topic)));
  }
  void Tail(const HelpFileSurvey& survey, Console& out) override {
    out.Write(Render(CheckDamage(survey)));
  }
  bool FoundErrors() const override { return errors_; }

 private:
  std::string Render(const std::vector<HelpFileProblem>& problems) {
    // Once true it stays true, so a later topic without errors cannot hide an earlier one.
    // Problems that HasErrors does not count are still printed but leave the exit code alone.
    errors_ = errors_ || HasErrors(problems);
    return RenderProblems(problems);
  }

  bool errors_ = false;
};

std::unique_ptr<DumpFormat> MakeFormat(DumpMode mode) {
  switch (mode) {
    case DumpMode::kJson:
      return std::make_unique<JsonFormat>();
    case DumpMode::kCheck:
      return std::make_unique<CheckFormat>();
    case DumpMode::kText:
      // Leaves the switch for the return below, which also gives the function a result on the path
      // where no case matched.
      break;
  }
  return std::make_unique<TextFormat>();
}

// Two walks over the records: the survey keeps where each begins, then each
// is loaded again, written out and dropped, so that memory stays that of the
// largest topic and the index whatever the file's size.
int Dump(DumpRequest request, ToolContext& context) {
  // Must precede Open; from here on failures name the path that was found, not the operand as
  // typed.
  request.Path = FindInputFile(context.Files, request.Path, kHelpFileExtension);
  Result<HelpFileReader> opened = HelpFileReader::Open(context.Files, request.Path);
  if (!opened) return ReportUnreadableStructure(request, opened.Error(), context);
  HelpFileReader& reader = opened.Value();
  HelpFileSurvey survey = SurveyHelpFile(reader);
  std::unique_ptr<DumpFormat> format = MakeFormat(request.Mode);
  // Judged before the first output, but it does not stop the dump: a damaged survey is still
  // written out as far as its records go.
  bool damaged = JudgeSurvey(survey).has_value();
  format->Head(survey, context.Output);
  // Passed to each load in turn, so a topic has to be judged and written within its own round,
  // before the next load uses the same holder.
  TopicRecord held;
  for (std::size_t record = 0; record < survey.RecordCount(); ++record) {
    Result<SurveyedTopic> topic = LoadSurveyedTopic(reader, survey, record, held);
    // A record that loaded a moment ago and no longer does: the file changed.
    if (!topic) {
      // Comes before Fail so that topics already rendered reach the output ahead of the message.
      // Fail then gets false even for --json: the output already holds an unfinished document, and
      // an error document would land inside it.
      format->Flush(context.Output);
      return Fail(context, false, request.Path, topic.Error().Reason());
    }
    // Once damaged is true, the remaining topics are written without being judged, since the
    // verdict can no longer change.
    damaged = damaged || JudgeTopic(survey, topic.Value().Topic).has_value();
    format->Topic(survey, topic.Value(), context.Output);
  }
  format->Tail(survey, context.Output);
  // Has to follow Tail, where CheckFormat also renders the damage and may set its error flag for
  // the first time.
  bool problem = request.Mode == DumpMode::kCheck ? format->FoundErrors() : damaged;
  return problem ? kDumpExitProblem : kDumpExitOk;
}

}  // namespace

// On a refusal the request is unusable, so whether to answer in JSON is read from the arguments
// themselves.
int RunDumpCommand(std::span<const std::string_view> arguments, ToolContext& context) {
  Result<DumpRequest> parsed = ParseDumpArguments(arguments);
  if (!parsed) return RefuseCommandLine(context, AsksForJson(arguments), parsed.Error().Message);
  return Dump(parsed.Value(), context);
}

}  // namespace kolt
