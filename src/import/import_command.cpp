// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/import_command.h"

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "common/input_encoding.h"
#include "common/short_string.h"
#include "compiler/memory_compile.h"
#include "import/book_list.h"
#include "import/markdown_import.h"
#include "import/numbers_file.h"
#include "platform/path_names.h"
#include "tool/command_line.h"
#include "tool/file_contents.h"
#include "tool/output_file.h"

namespace kolt {

// Runs the import tool: it turns a command line into an ImportRequest, reads and decodes the
// Markdown files, imports them as one help source and writes that source or the help file compiled
// from it. RunImportCommand hands the arguments to ImportArgumentParser and the finished request
// to Importer. Importer reports its failures through Fail, which also supplies the exit code. The
// output is written last, so a failure in reading, importing or compiling leaves an existing
// output file as it was.
const std::string_view kImportUsage =
    "Usage: kolt-import [--to source|help] [-o OUT] [options] FILE.md...\n"
    "       kolt-import [--to source|help] [-o OUT] [options] --book SUMMARY.md\n"
    "\n"
    "Writes Markdown documents, in the order given, as one help source that\n"
    "kolt compiles, or as the help file itself. Each heading of level N or\n"
    "less starts a topic; links to the documents' headings become\n"
    "cross-references.\n"
    "\n"
    "  --book LIST           a book: the list file first, as its contents, then\n"
    "                        the files its links lead to, in their order\n"
    "  --to KIND             source (the default) or help\n"
    "  -o OUT                where to write it (\"-\" for standard output); by\n"
    "                        default the first file's name with .txt or .hlp\n"
    "  --heading-level N     headings of level 1 to N start topics (default: 2)\n"
    "  --width N             the width lists, quotes and tables are laid out\n"
    "                        for (default: 78)\n"
    "  --numbers FILE        context numbers from Name=number lines\n"
    "  --no-preamble         drop the text before a file's first heading\n"
    "  --input-encoding ENC  the files are utf-8 (the default), latin1 or cp437\n"
    "  --help                print this text\n"
    "  --version             print the version\n"
    "\n"
    "Exit codes: 0 written (warnings on standard error); 1 nothing written: a\n"
    "file that cannot be read or imported, or an output that cannot be\n"
    "written; 2 nothing written: a wrong command line.\n";

const ToolInfo kImportTool{"kolt-import", kImportUsage, kImportExitCommandLine, kImportExitFailed};

namespace {

enum class ImportKind { kSource, kHelp };

struct ImportRequest {
  ImportKind Kind = ImportKind::kSource;
  // Empty when no -o was given; Run then takes DefaultOutput.
  std::string Output;
  std::optional<std::string> NumbersFile;
  std::optional<std::string> Book;  // the list file that names the files
  InputEncoding Encoding = InputEncoding::kUtf8;
  ImportOptions Options;
  // In import order. For a book, Parse puts in only the list file, and Run adds the chapters once
  // it has read the list.
  std::vector<std::string> Files;
};

// The whole value has to be a number: "12x" stops early and " 5" or "+5" does not parse. A number
// too large for int is an error too, so it cannot wrap into the range.
std::optional<int> NumberIn(std::string_view value, int lowest, int highest) {
  int number = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      number < lowest || number > highest) {
    return std::nullopt;
  }
  return number;
}

class ImportArgumentParser {
 public:
  explicit ImportArgumentParser(std::span<const std::string_view> arguments)
      : arguments_(arguments) {}

  Result<ImportRequest> Parse() {
    // Each option marked true takes a value and is handled in Take; --no-preamble takes none and
    // is handled in the loop below.
    static constexpr KnownOption kOptions[] = {{"--no-preamble"},    {"--to", 0, true},
                                               {"-o", 'o', true},    {"--heading-level", 0, true},
                                               {"--width", 0, true}, {"--numbers", 0, true},
                                               {"--book", 0, true},  {"--input-encoding", 0, true}};
    Result<CommandLine> parsed = ParseCommandLine(arguments_, kOptions);
    if (!parsed) return parsed.Error();
    const CommandLine& commandLine = parsed.Value();
    ImportRequest request;
    for (const GivenOption& option : commandLine.Options) {
      if (option.Name == "--no-preamble") {
        request.Options.Preamble = false;
      } else if (Status taken = Take(request, option.Name, option.Value); !taken) {
        return taken;
      }
    }
    request.Files.assign(commandLine.Operands.begin(), commandLine.Operands.end());
    // Checked after the loop, because --book may stand before or after the file names.
    if (request.Book && !request.Files.empty()) {
      return CommandLineRefusal("--book names the files: name no FILE.md with it");
    }
    // The list file is imported as well, as the first document, so the default output name also
    // comes from it.
    if (request.Book) request.Files.push_back(*request.Book);
    if (request.Files.empty()) return CommandLineRefusal("no Markdown file named");
    return request;
  }

 private:
  static Status Take(ImportRequest& request, std::string_view option, std::string_view value) {
    std::string quoted = JoinString({"\"", value, "\""});
    if (option == "--to") {
      if (value != "source" && value != "help")
        return CommandLineRefusal("--to takes source or help, not " + quoted);
      request.Kind = value == "help" ? ImportKind::kHelp : ImportKind::kSource;
    } else if (option == "-o") {
      request.Output = value;
    } else if (option == "--numbers") {
      request.NumbersFile = std::string(value);
    } else if (option == "--book") {
      request.Book = std::string(value);
    } else if (option == "--input-encoding") {
      std::optional<InputEncoding> encoding = InputEncodingNamed(value);
      if (!encoding)
        return CommandLineRefusal("--input-encoding takes utf-8, latin1 or cp437, not " + quoted);
      request.Encoding = *encoding;
    } else if (option == "--heading-level") {
      std::optional<int> level = NumberIn(value, 1, 6);
      if (!level)
        return CommandLineRefusal("--heading-level takes a number from 1 to 6, not " + quoted);
      request.Options.HeadingLevel = *level;
    } else {
      // Reached only for --width, the one option with a value that has no branch of its own. A new
      // option needs a branch above, or its value would be read as a width.
      std::optional<int> width = NumberIn(value, 20, 250);
      if (!width) return CommandLineRefusal("--width takes a number from 20 to 250, not " + quoted);
      request.Options.Width = *width;
    }
    return OkStatus();
  }

  std::span<const std::string_view> arguments_;
};

// A file's bytes, or the reason they cannot be had in import's words.
Result<std::string> ReadWholeFile(FileSystem& files, const std::string& path) {
  Result<std::string> bytes = ReadFileContents(files, path);
  if (bytes) return bytes;
  // The code and system error are kept; only the message is replaced. Any code other than
  // kCannotOpen is worded as a failed read.
  Status why = bytes.Error();
  why.Message = (why.Code == StatusCode::kCannotOpen ? "cannot be opened: " : "cannot be read: ") +
                SystemErrorText(why.SystemError);
  return why;
}

// Serves for one Run: Run appends a book's chapters to request_.Files, and a second call would
// append them again.
class Importer {
 public:
  Importer(ImportRequest request, ToolContext& context)
      : request_(std::move(request)), context_(context) {}

  int Run() {
    // Comes before the Markdown because ImportMarkdown takes the numbers through Options, and a
    // bad numbers file then stops the run early. ReadNumbers has already reported the reason.
    if (request_.NumbersFile && !ReadNumbers()) return kImportExitFailed;
    std::vector<MarkdownFile> files;
    // Goes by index and reads the size afresh each round, since the insert below grows Files
    // during the loop: a list with 3 chapters takes it from 1 round to 4. Iterators would not
    // survive that insert.
    for (std::size_t i = 0; i < request_.Files.size(); ++i) {
      const std::string name = request_.Files[i];
      Result<std::string> bytes = ReadWholeFile(context_.Files, name);
      if (!bytes) return Fail(name, bytes.Error().Message);
      Result<std::string> text = DecodeInput(bytes.Value(), request_.Encoding, "--input-encoding");
      if (!text) return Fail(name, text.Error().Message);
      files.push_back({name, std::move(text).Value()});
      // Only the first file is treated as a list. Links in the chapters do not bring in further
      // files.
      if (i == 0 && request_.Book) {
        std::vector<std::string> chapters = BookChapters(name, files.back().Text);
        if (chapters.empty()) return Fail(name, "the list names no Markdown file of the book");
        request_.Files.insert(request_.Files.end(), chapters.begin(), chapters.end());
      }
    }
    ImportResult result = ImportMarkdown(files, request_.Options);
    // Warnings are reported before the error is looked at, so they are shown even when the import
    // fails.
    for (const ImportMessage& warning : result.Warnings) {
      context_.Messages.Report(Place(warning), "warning: " + warning.Text);
    }
    if (result.Error) return Fail(Place(*result.Error), result.Error->Text);
    files = {};  // no longer needed while the output is written or compiled
    std::string output = request_.Output.empty() ? DefaultOutput() : request_.Output;
    if (request_.Kind == ImportKind::kSource) return Write(output, result.Source);
    auto compiled = CompileInMemory(result.Source, std::string(PathFileName(output)));
    if (!compiled) {
      // The source being compiled exists only in memory, so the failure is reported under the
      // first file's name.
      return Fail(request_.Files.front(),
                  "kolt cannot compile what the import gives: " + compiled.Error().Message);
    }
    return Write(output, compiled.Value().Bytes);
  }

 private:
  static std::string Place(const ImportMessage& message) {
    return message.Line > 0 ? JoinString({message.File, ":", std::to_string(message.Line)})
                            : message.File;
  }

  bool ReadNumbers() {
    Result<std::string> bytes = ReadWholeFile(context_.Files, *request_.NumbersFile);
    if (!bytes) {
      Fail(*request_.NumbersFile, bytes.Error().Message);
      return false;
    }
    // The bytes are parsed as they are: --input-encoding applies to the Markdown files only.
    auto numbers = ParseNumbersFile(bytes.Value());
    if (!numbers) {
      Fail(*request_.NumbersFile, numbers.Error().Message);
      return false;
    }
    request_.Options.Numbers = std::move(numbers).Value();
    return true;
  }

  // With intro.md as the first file this gives intro.txt, or intro.hlp for --to help.
  std::string DefaultOutput() const {
    return PathWithExtension(request_.Files.front(),
                             request_.Kind == ImportKind::kHelp ? ".hlp" : ".txt");
  }

  int Write(const std::string& output, std::string_view bytes) {
    if (output == "-") {
      context_.Output.Write(bytes);
      return kImportExitOk;
    }
    // ReplaceFile is given every path this run has read. Files holds a book's chapters by now, and
    // the numbers file is added here; a new kind of input would have to be added as well.
    std::vector<std::string> inputs = request_.Files;
    if (request_.NumbersFile) inputs.push_back(*request_.NumbersFile);
    if (Status written = ReplaceFile(context_.Files, output, bytes, inputs); !written) {
      return Fail(output, written.Message);
    }
    return kImportExitOk;
  }

  // Returns the exit code so that callers can report and leave in one statement; ReadNumbers
  // ignores it, because it answers with a bool.
  int Fail(std::string_view name, std::string_view text) {
    context_.Messages.Report(name, text);
    return kImportExitFailed;
  }

  ImportRequest request_;
  ToolContext& context_;
};

}  // namespace

int RunImportCommand(std::span<const std::string_view> arguments, ToolContext& context) {
  Result<ImportRequest> parsed = ImportArgumentParser(arguments).Parse();
  // A refused command line ends here, before an Importer exists and thus before any input is read.
  if (!parsed) return context.RefuseCommandLine(parsed.Error());
  return Importer(std::move(parsed).Value(), context).Run();
}

}  // namespace kolt
