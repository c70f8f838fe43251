// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "format/format_command.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "format/source_format.h"
#include "format/streamed_format.h"
#include "source/source_file.h"
#include "tool/command_line.h"
#include "tool/file_contents.h"
#include "tool/input_file.h"
#include "tool/output_file.h"
#include "tool/unified_diff.h"

namespace kolt {
namespace {

// Lays out each source named on the command line and sends the result to standard output, a diff
// or a staged file. The command line is checked in full before a source is opened. Each source
// then gets its own LaidOutSource, which FormatSourceFile feeds with windows of text: Start
// decides whether a file is staged, Window passes text on, and Finish, called only after
// formatting succeeded, ends the diff or commits. A source that fails does not stop the others,
// and the exit code keeps the worst outcome.
constexpr int kFormatExitOk = 0;
constexpr int kFormatExitUnformatted = 1;
constexpr int kFormatExitTrouble = 2;

constexpr std::string_view kFormatUsage =
    "Usage: kolt-format [OPTION]... SOURCE...\n"
    "Lay help sources out: wrapped paragraphs filled, header lines tidied, trailing\n"
    "blanks that kolt ignores removed, line ends kept. The result is compiled\n"
    "beside the source and must give the same help file and the same messages\n"
    "byte for byte; a place where it would not is left as it is.\n"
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

constexpr KnownOption kOptions[] = {
    {"--width", 'w', true},
    {"--in-place", 'i', false},
    {"--output", 'o', true},
    {"--check", 0, false},
};

// Where the layout goes as it comes: standard output, a diff, or a file
// staged beside its target (for --in-place only when the layout changes).
class LaidOutSource final : public LayoutWindows {
 public:
  // At most one of `check` and `target` is given; with neither, the layout goes to standard
  // output. `stageUnchanged` makes --output write its file even when the layout equals the source,
  // while --in-place leaves such a source untouched. The context is held by reference and must
  // outlive this object.
  LaidOutSource(ToolContext& context, const std::string& path, bool check,
                std::optional<std::string> target, bool stageUnchanged)
      : context_(context),
        path_(path),
        diff_(check ? std::make_optional<UnifiedDiffWriter>(path, context.Output) : std::nullopt),
        target_(std::move(target)),
        stageUnchanged_(stageUnchanged) {}

  void Start(const StreamedLayout& layout) override {
    if (layout.ParagraphsKept) {
      context_.Messages.Report(path_,
                               "paragraphs left as they are: filling them would change the help "
                               "file or kolt's messages");
    }
    if (!target_ || (!layout.Changed && !stageUnchanged_)) return;
    std::vector<std::string> inputs;
    // The source counts as a separate input only for --output; with --in-place it is the target
    // itself.
    if (stageUnchanged_) inputs.push_back(path_);
    Result<StagedFile> staged = StagedFile::Create(context_.Files, *target_, inputs);
    if (staged) {
      staged_.emplace(std::move(staged).Value());
    } else {
      // Start has no result to return, so the error waits here for Finish. Until then the windows
      // are dropped.
      failure_ = staged.Error();
    }
  }

  void Window(std::string_view before, std::string_view after) override {
    if (diff_) {
      diff_->Add(before, after);
    } else if (staged_) {
      staged_->Write(after);
    } else if (!target_) {
      context_.Output.Write(after);
    }
  }

  // Only the diff looks at the text before the change.
  bool NeedsSource() const override { return diff_.has_value(); }

  // Ends the diff or commits the staged file.
  Status Finish() {
    // Differs() is false until this has run, so callers ask it after Finish.
    if (diff_) differs_ = diff_->Finish();
    if (!failure_.Ok()) return failure_;
    if (staged_) return staged_->Commit();
    return OkStatus();
  }
  bool Differs() const { return differs_; }

 private:
  ToolContext& context_;
  std::string path_;
  std::optional<UnifiedDiffWriter> diff_;
  std::optional<std::string> target_;
  bool stageUnchanged_;
  std::optional<StagedFile> staged_;
  Status failure_ = OkStatus();
  bool differs_ = false;
};

}  // namespace

// Both failure codes are 2, which leaves 1 to mean only that --check found something to lay out.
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
    // The whole value must be a number: "80x" stops before its end, "0" is below 1, and a sign or
    // an overflow gives an error.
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
  // Standard output and --output take a single layout; several would run together or replace each
  // other.
  if (!inPlace && !check && line.Operands.size() != 1) {
    return context.RefuseCommandLine("one source at a time, unless --in-place or --check");
  }
  int exit = kFormatExitOk;
  for (std::string_view operand : line.Operands) {
    std::string path = FindInputFile(context.Files, operand, kSourceFileExtension);
    std::optional<std::string> target;
    // The two targets cannot both be set, as the options exclude each other; with --check or plain
    // output there is none.
    if (inPlace) target = path;
    if (output) target = FindOutputFile(context.Files, *output);
    LaidOutSource laidOut(context, path, check, target, !inPlace);
    Result<StreamedLayout> formatted = FormatSourceFile(context.Files, path, width, laidOut);
    if (!formatted) {
      // A refusal is about the source; a file that fails names itself.
      if (formatted.Error().Code == StatusCode::kRefused) {
        context.Messages.Report(path, formatted.Error().Message);
      } else {
        context.Messages.Report(formatted.Error().Message);
      }
      exit = kFormatExitTrouble;
      // Skips Finish, so a layout that failed partway is never committed.
      continue;
    }
    if (Status done = laidOut.Finish(); !done) {
      // Finish fails only through staging or committing, and both need a target, so `target` has a
      // value here.
      context.Messages.Report(*target, done.Message);
      exit = kFormatExitTrouble;
    } else if (check && laidOut.Differs() && exit == kFormatExitOk) {
      exit = kFormatExitUnformatted;
    }
  }
  return exit;
}

}  // namespace kolt
