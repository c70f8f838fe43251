// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/export_command.h"

#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/status.h"
#include "export/checked_source.h"
#include "export/document_export.h"
#include "export/export_options.h"
#include "export/html_export.h"
#include "export/output_target.h"
#include "export/source_check.h"
#include "export/source_export.h"
#include "export/topic_catalog.h"
#include "export/topic_names.h"
#include "helpformat/help_file_format.h"
#include "platform/path_names.h"
#include "platform/process.h"
#include "tool/command_line.h"
#include "tool/input_file.h"

namespace kolt {

const std::string_view kExportUsage =
    "Usage: kolt-export HELPFILE --to html|markdown|text|source [-o OUT] [options]\n"
    "\n"
    "Writes what the help file HELPFILE holds in another form: a static web\n"
    "site, one Markdown document, plain text as the viewer lays it out, or a\n"
    "help source that kolt compiles back into the same help file.\n"
    "\n"
    "  --to KIND      html, markdown, text or source\n"
    "  -o OUT         where to write it (\"-\" for standard output, not for\n"
    "                 html); by default NAME-html/, NAME.md, NAME-text.txt or\n"
    "                 NAME-source.txt for the help file NAME.hlp\n"
    "  --force        replace OUT: a file, or what an earlier export wrote in\n"
    "                 a directory\n"
    "  --single-page  html: one page with every topic\n"
    "  --title TEXT   the site's or document's title (default: the file name)\n"
    "  --lang TAG     html: the pages' language (default: en)\n"
    "  --names FILE   name the topics from a kolt-symbols header or the help\n"
    "                 source\n"
    "  --width N      text: the width to lay the text out for (default: 78)\n"
    "  --help         print this text\n"
    "  --version      print the version\n"
    "\n"
    "Exit codes: 0 written; 1 a source written that cannot give the same help\n"
    "file (each reason on standard error); 2 nothing written: a wrong command\n"
    "line, a help file that cannot be read, or an output that cannot be made.\n";

const ToolInfo kExportTool{"kolt-export", kExportUsage, kExportExitFailed, kExportExitFailed};

namespace {

// The match is exact, so "HTML" gives none and Take refuses it.
std::optional<ExportKind> KindNamed(std::string_view name) {
  if (name == "html") return ExportKind::kHtml;
  if (name == "markdown") return ExportKind::kMarkdown;
  if (name == "text") return ExportKind::kText;
  if (name == "source") return ExportKind::kSource;
  return std::nullopt;
}

// Turns the arguments into ExportOptions: ParseCommandLine splits them, Take stores the options
// that have a value, and Parse then makes the checks that need the whole command line. The
// arguments are only viewed, so they must outlive the parser.
class ExportArgumentParser {
 public:
  explicit ExportArgumentParser(std::span<const std::string_view> arguments)
      : arguments_(arguments) {}

  Result<ExportOptions> Parse() {
    // The entries marked true are those whose value Take reads. A new one needs its own branch
    // there, or it falls into the last branch and is read as a width.
    static constexpr KnownOption kOptions[] = {
        {"--force"},          {"--single-page"},    {"--to", 0, true},    {"-o", 'o', true},
        {"--title", 0, true}, {"--names", 0, true}, {"--width", 0, true}, {"--lang", 0, true}};
    Result<CommandLine> parsed = ParseCommandLine(arguments_, kOptions);
    if (!parsed) return parsed.Error();
    const CommandLine& commandLine = parsed.Value();
    ExportOptions options;
    bool haveKind = false;
    for (const GivenOption& option : commandLine.Options) {
      // The conditional yields the field itself, not a copy, so the assignment sets Force or
      // SinglePage.
      if (option.Name == "--force" || option.Name == "--single-page") {
        (option.Name == "--force" ? options.Force : options.SinglePage) = true;
      } else if (Status taken = Take(options, option.Name, option.Value, haveKind); !taken) {
        return taken;
      }
    }
    if (commandLine.Operands.size() > 1) return CommandLineRefusal("one help file at a time");
    if (commandLine.Operands.empty()) return CommandLineRefusal("no help file named");
    options.HelpFile = commandLine.Operands.front();
    // Kind has a value even when --to was not given, so haveKind is what tells the two cases
    // apart.
    if (!haveKind) return CommandLineRefusal("--to is missing");
    // Tested after the loop, so that it does not matter whether --to or -o comes first.
    if (options.Kind == ExportKind::kHtml && options.Output == "-") {
      return CommandLineRefusal("a site cannot go to standard output");
    }
    return options;
  }

 private:
  // Stores one option's value, or returns the refusal to show; the first refusal ends the parsing.
  static Status Take(ExportOptions& options, std::string_view option, std::string_view value,
                     bool& haveKind) {
    if (option == "--to") {
      std::optional<ExportKind> kind = KindNamed(value);
      if (!kind) {
        return CommandLineRefusal("--to takes html, markdown, text or source, not \"" +
                                  std::string(value) + "\"");
      }
      options.Kind = *kind;
      haveKind = true;
    } else if (option == "-o") {
      options.Output = value;
    } else if (option == "--title") {
      options.Title = value;
    } else if (option == "--names") {
      options.NamesFile = std::string(value);
    } else if (option == "--lang") {
      options.Language = value;
    } else {
      // Only --width is left for this branch, since Parse handles the two flags itself.
      int width = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), width);
      // The number must take up the whole value: "80x" is read as 80 but stops at the "x" and is
      // refused. An empty value and one too large for an int fail in from_chars, and "-5" fails
      // the lower bound.
      if (error != std::errc() || end != value.data() + value.size() || width < 1 || width > 1000) {
        return CommandLineRefusal("--width takes a number from 1 to 1000, not \"" +
                                  std::string(value) + "\"");
      }
      options.Width = width;
    }
    return OkStatus();
  }

  std::span<const std::string_view> arguments_;
};

// A stem of "guide" gives "guide-html", "guide.md", "guide-text.txt" or "guide-source.txt".
std::string DefaultOutput(const std::string& helpFile, ExportKind kind) {
  std::string stem(PathStem(helpFile));
  switch (kind) {
    case ExportKind::kHtml:
      return stem + "-html";
    case ExportKind::kMarkdown:
      return stem + ".md";
    case ExportKind::kText:
      return stem + "-text.txt";
    case ExportKind::kSource:
      return stem + "-source.txt";
  }
  // Reached only by a value outside the four kinds; the switch has no default.
  return stem;
}

// Carries out one export. Run prepares the inputs and the target, Write makes the output and puts
// it in place, and both return the exit code of the program. Failures go through Fail, which
// reports them and supplies that code.
class Exporter {
 public:
  Exporter(ExportOptions options, ToolContext& context)
      : options_(std::move(options)), context_(context) {}

  // The steps that can refuse the job come before Stage: the target is checked first, then the
  // names, the help file and the catalog are read. The target, the file and the catalog are locals
  // here and stay alive until Write returns, which the references handed on from there rely on.
  int Run() {
    // A signal that asks the export to stop takes effect between the files
    // of a site, once what was staged has been removed (the target goes
    // before the holder), or after a file has taken its place whole.
    StopSignalsHeld held;
    // The path found, not the name as typed, is used from here on: for the default output and
    // title, for opening the file and in messages about it.
    std::string path = FindInputFile(context_.Files, options_.HelpFile, kHelpFileExtension);
    // An empty output or title counts as not given, so an empty --title also gets the file name.
    if (options_.Output.empty()) options_.Output = DefaultOutput(path, options_.Kind);
    if (options_.Title.empty()) options_.Title = PathFileName(path);
    bool directory = options_.Kind == ExportKind::kHtml;
    std::vector<std::string> inputs = {path};
    if (options_.NamesFile) inputs.push_back(*options_.NamesFile);
    OutputTarget target(context_.Files, options_.Output, directory, inputs);
    if (Status refused = target.Check(options_.Force); !refused) {
      return Fail(options_.Output, refused.Message);
    }
    // Stays empty without --names, and is handed on to the catalog and the source all the same.
    TopicNames names;
    if (options_.NamesFile) {
      Result<TopicNames> read = ReadTopicNames(*options_.NamesFile, context_.Files);
      if (!read) return Fail(*options_.NamesFile, read.Error().Message);
      names = std::move(read).Value();
    }
    // Only asks whether the file can be read whole: topics are read through
    // the file system, a buffer at a time, so that what the export holds
    // stays that of one topic, however large the file.
    if (Result<MappedFile> bytes = context_.Files.Map(path); !bytes) {
      return Fail(path, bytes.Error().Message);
    }
    help::ReadResult<help::HelpFile> file = help::HelpFile::Open(context_.Files, path);
    if (!file) {
      const help::Error& error = file.Error();
      // A failed system call is described by the system's own text; with a SystemError of 0 the
      // reader's text tells what is wrong.
      return Fail(path, error.SystemError != 0 ? SystemErrorText(error.SystemError) : error.Text);
    }
    help::ReadResult<TopicCatalog> catalog = TopicCatalog::Read(file.Value(), names);
    if (!catalog) return Fail(path, catalog.Error().Text);
    // Staged only once the catalog has been read, so an input refused earlier leaves nothing
    // staged.
    if (Status staged = target.Stage(); !staged) return Fail(options_.Output, staged.Message);
    // Failures to read come back as results and are reported under the help file's name. A
    // runtime_error thrown while writing is reported under the output's name instead. Only Write
    // is covered; what the steps above throw passes through.
    try {
      return Write(path, file.Value(), catalog.Value(), names, target);
    } catch (const std::runtime_error& failure) {
      return Fail(options_.Output, failure.what());
    }
  }

 private:
  // Returns the failing exit code, so that callers can report and leave in one statement. The code
  // is the same when the message is held back.
  int Fail(std::string_view name, std::string_view text) {
    // Stopped by a signal, which ends the program as soon as it may: the
    // signal says what happened.
    if (!StopSignalsHeld::StopAsked()) context_.Messages.Report(name, text);
    return kExportExitFailed;
  }

  // A site is many files and is committed as a directory with the list of what was written; the
  // other kinds are one file. In both cases a failed write returns before the commit, so a partial
  // result is not put in place by it.
  int Write(const std::string& path, help::HelpFile& file, const TopicCatalog& catalog,
            const TopicNames& names, OutputTarget& target) {
    // Only a source export adds to this, so the other kinds end with kExportExitOk once they are
    // committed.
    std::vector<SourceProblem> problems;
    if (options_.Kind == ExportKind::kHtml) {
      help::ReadResult<std::vector<std::string>> written =
          WriteHtmlSite(file, catalog, options_, target);
      if (!written) return Fail(path, written.Error().Text);
      if (Status placed = target.CommitDirectory(written.Value(), options_.Force); !placed) {
        return Fail(options_.Output, placed.Message);
      }
    } else {
      Console& out = target.FileOutput(context_.Output);
      help::ReadResult<bool> written =
          WriteDocument(path, file, catalog, names, target, out, problems);
      if (!written) return Fail(path, written.Error().Text);
      if (Status placed = target.CommitFile(options_.Force); !placed) {
        return Fail(options_.Output, placed.Message);
      }
    }
    // Reported after the commit: a source with problems is still put in place, and the exit code
    // kExportExitNotExact tells that it is not exact.
    for (const SourceProblem& problem : problems) {
      // Without a topic the problem concerns the file as a whole, such as the compiler's message
      // that WriteCheckedSource adds when the renderer found nothing itself.
      if (!problem.Topic) {
        context_.Messages.Report(path, problem.Reason);
        continue;
      }
      // Topics are counted from 0 inside and from 1 in messages: topic 2 with first context number
      // 40 is shown as "topic 3 (context number 40): " and the reason.
      context_.Messages.Report(path, "topic " + std::to_string(*problem.Topic + 1) +
                                         TopicNumbers(catalog, *problem.Topic) + ": " +
                                         problem.Reason);
    }
    return problems.empty() ? kExportExitOk : kExportExitNotExact;
  }

  // The text begins with a blank so that it can follow the topic's number directly, and is empty
  // when there is nothing to add. Of several context numbers the first is shown.
  static std::string TopicNumbers(const TopicCatalog& catalog, std::size_t topic) {
    // The range is tested first, as the entry may only be looked at when the index is inside the
    // catalog.
    if (topic >= catalog.Entries().size() || catalog.Entries()[topic].ContextNumbers.empty()) {
      return {};
    }
    return " (context number " + std::to_string(catalog.Entries()[topic].ContextNumbers.front()) +
           ")";
  }

  // The value true only means success; what a source export finds wrong goes into problems, and an
  // error means that the writing itself failed.
  help::ReadResult<bool> WriteDocument(const std::string& path, help::HelpFile& file,
                                       const TopicCatalog& catalog, const TopicNames& names,
                                       OutputTarget& target, Console& out,
                                       std::vector<SourceProblem>& problems) {
    switch (options_.Kind) {
      case ExportKind::kMarkdown:
        return WriteMarkdown(file, catalog, options_, out);
      case ExportKind::kText:
        return WriteText(file, catalog, options_, out);
      // Write handles HTML itself, so what gets here is a source export.
      default:
        break;
    }
    help::ReadResult<SourceRenderer> renderer =
        SourceRenderer::Prepare(file, catalog, names, PathFileName(path));
    if (!renderer) return renderer.Error();
    // Must live until WriteCheckedSource returns, because the comparison reads through its handle
    // while the renderer still uses the help file opened in Run.
    OpenedFile original(context_.Files, path);
    if (!original.Bytes) return help::Error{help::ErrorKind::kCannotRead, original.Why.Message};
    SourceOutput output{out, nullptr};
    // Restart stays empty when the target cannot be rewound, and WriteCheckedSource then settles
    // the names before it writes the first byte. The lambda holds the target by reference, which
    // is enough because Run owns it for longer.
    if (target.CanRewindFile()) output.Restart = [&target] { target.RewindFile(); };
    help::ReadResult<std::vector<SourceProblem>> written =
        WriteCheckedSource(renderer.Value(), output, *original.Bytes);
    if (!written) return written.Error();
    problems = std::move(written).Value();
    return true;
  }

  // The help file opened again, to compare a source's help file with it.
  struct OpenedFile {
    // A constructor cannot return a status, so a failure leaves Bytes empty and its cause in Why;
    // callers must test Bytes before use.
    OpenedFile(FileSystem& files, const std::string& path) : Files(files) {
      Result<FileHandle> opened = files.OpenRead(path);
      if (!opened) {
        Why = opened.Error();
        return;
      }
      Handle = opened.Value();
      std::int32_t size = 0;
      // Returning here still leaves a constructed object with Handle set, so the destructor closes
      // the file.
      if (IoResult sized = files.Size(Handle, size); sized.Outcome != IoOutcome::kDone) {
        Why = SystemStatus(StatusCode::kCannotRead, sized.SystemError);
        return;
      }
      // Set last, so Bytes has a value only when the file was both opened and measured.
      Bytes.emplace(files, Handle, static_cast<std::size_t>(size));
    }
    ~OpenedFile() {
      // After a failed open Handle is still kNoFile and there is nothing to close.
      if (Handle != kNoFile) Files.Close(Handle);
    }
    // A copy would hold the same handle and close it a second time.
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    FileSystem& Files;
    FileHandle Handle = kNoFile;
    std::optional<HelpFileBytes> Bytes;
    Status Why;
  };

  ExportOptions options_;
  ToolContext& context_;
};

}  // namespace

// The command line is parsed to its end before an Exporter exists, so a refused one touches no
// file. The exit code then comes from RefuseCommandLine, otherwise from Run.
int RunExportCommand(std::span<const std::string_view> arguments, ToolContext& context) {
  Result<ExportOptions> parsed = ExportArgumentParser(arguments).Parse();
  if (!parsed) return context.RefuseCommandLine(parsed.Error());
  return Exporter(parsed.Value(), context).Run();
}

}  // namespace kolt
