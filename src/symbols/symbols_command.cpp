// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "symbols/symbols_command.h"

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/path_names.h"
#include "report/messages.h"
#include "source/line_ends.h"
#include "source/source_file.h"
#include "stream/named_file_stream.h"
#include "symbols/source_messages.h"
#include "symbols/symbol_header.h"
#include "symbols/topic_symbols.h"
#include "tool/command_line.h"
#include "tool/diagnostics.h"
#include "tool/input_file.h"
#include "tool/output_file.h"

namespace kolt {

namespace {

// Turns the kolt-symbols arguments into a header of topic constants and an exit code. The parser
// fills a SymbolsRequest, and RunSymbolsCommand passes it to MakeHeader, which finds the source,
// reads its symbols, names them, looks for collisions and only then renders and delivers the
// header. No header is written before those steps succeed, so a refused source leaves an existing
// -o file as it was. Problems are reported through the ToolContext, and the returned code tells
// which kind ended the run.
constexpr std::string_view kSymbolsHelp =
    "Usage: kolt-symbols SOURCE [--format cpp|c] [--prefix P] [-o FILE]\n"
    "\n"
    "Writes a header with the context number of every topic name of the help\n"
    "source SOURCE, numbered as kolt numbers them, in source order. SOURCE is\n"
    "found as kolt finds its files: as typed, with .txt added when it has no\n"
    "extension, then upper-cased, then without regard to letter case.\n"
    "\n"
    "  --format cpp  an enum class of std::uint16_t values (the default)\n"
    "  --format c    one #define a name\n"
    "  --prefix P    cpp: the name of the enum class (default HelpContext);\n"
    "                c: what every macro name begins with (default HELP_)\n"
    "  -o FILE       write the header to FILE, not to standard output; FILE is\n"
    "                replaced only once the whole header is written\n"
    "  --help        print this text\n"
    "  --version     print the version\n"
    "\n"
    "A name that is no identifier, or that the C or C++ standard library or\n"
    "POSIX reserves, becomes Topic_ and the name, each byte other than a\n"
    "letter or digit written xHH (\",\" gives Topic_x2C). Exit codes: 0\n"
    "written; 1 an error in the source or two names that give one constant;\n"
    "2 a wrong command line, a source that cannot be read, a failed write or\n"
    "memory ran out.\n";

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it a const at
// namespace scope would be visible in this file only.
const ToolInfo kSymbolsTool{"kolt-symbols", kSymbolsHelp, kSymbolsExitCannotRun,
                            kSymbolsExitCannotRun};

namespace {

struct SymbolsRequest {
  std::string SourcePath;
  // Unset means standard output. An empty value given with -o still counts as set and goes to
  // ReplaceFile.
  std::optional<std::string> OutputPath;
  SymbolHeaderOptions Header;
};

class SymbolsArgumentParser {
 public:
  explicit SymbolsArgumentParser(std::span<const std::string_view> arguments)
      : arguments_(arguments) {}

  // A repeated option overwrites the earlier one, so the last value counts, yet each format is
  // checked as it comes: "--format x --format c" is refused for the x.
  Result<SymbolsRequest> Parse() {
    static constexpr KnownOption kOptions[] = {
        {"--format", 0, true}, {"--prefix", 0, true}, {"-o", 'o', true}};
    Result<CommandLine> parsed = ParseCommandLine(arguments_, kOptions);
    if (!parsed) return parsed.Error();
    const CommandLine& commandLine = parsed.Value();
    SymbolsRequest request;
    // Held apart from the request because the default depends on the format, which may come after
    // --prefix, and because an empty prefix is not the same as none: "--format c --prefix=" gives
    // macros with nothing in front.
    std::optional<std::string> prefix;
    // Names come from kOptions, so what is neither --prefix nor -o must be --format. A new entry
    // in that table needs its own branch here, or its value would be read as a format.
    for (const GivenOption& option : commandLine.Options) {
      if (option.Name == "--prefix") {
        prefix = option.Value;
      } else if (option.Name == "-o") {
        request.OutputPath = option.Value;
      } else if (option.Value == "cpp" || option.Value == "c") {
        request.Header.Language = option.Value == "c" ? HeaderLanguage::kC : HeaderLanguage::kCpp;
      } else {
        return CommandLineRefusal("unknown format " + std::string(option.Value));
      }
    }
    if (commandLine.Operands.size() > 1) return CommandLineRefusal("one help source at a time");
    if (commandLine.Operands.empty() || commandLine.Operands.front().empty()) {
      return CommandLineRefusal("no help source named");
    }
    request.SourcePath = commandLine.Operands.front();
    return Complete(std::move(request), prefix);
  }

 private:
  static Result<SymbolsRequest> Complete(SymbolsRequest request,
                                         const std::optional<std::string>& prefix) {
    SymbolHeaderOptions& header = request.Header;
    bool cpp = header.Language == HeaderLanguage::kCpp;
    header.Prefix = prefix.value_or(std::string(cpp ? kDefaultEnumName : kDefaultMacroPrefix));
    // The language decides what passes: an empty prefix is valid for C but not for C++, where it
    // has to name the enum.
    if (!IsValidPrefix(header.Prefix, header.Language)) {
      return CommandLineRefusal("the prefix \"" + header.Prefix + "\" is no " +
                                (cpp ? "usable name for an enum" : "start of a name"));
    }
    return request;
  }

  std::span<const std::string_view> arguments_;
};

int MakeHeader(SymbolsRequest request, ToolContext& context) {
  // The found path replaces the typed one first, because the diagnostics, the source name in the
  // header and the overwrite check all use it.
  request.SourcePath = FindInputFile(context.Files, request.SourcePath, kSourceFileExtension);
  // Opened only to learn whether it can be read, then closed again; ReadSymbols opens the path
  // itself. A failure here gives exit code 2 with the system's reason.
  Result<FileHandle> source = context.Files.OpenRead(request.SourcePath);
  if (!source) {
    context.Messages.Report(request.SourcePath, source.Error().Reason());
    return kSymbolsExitCannotRun;
  }
  context.Files.Close(source.Value());
  request.Header.SourceName = std::string(PathFileName(request.SourcePath));
  // Declared before messages, which is built on it, so that it is destroyed after it.
  SourceMessageHandler sourceMessages(request.SourcePath, context.Messages);
  Messages messages(sourceMessages);
  std::vector<TopicSymbol> symbols;
  try {
    symbols = ReadSymbols(request.SourcePath, messages, context.Files);
  } catch (const FatalExit& exit) {
    // The message has already gone out through sourceMessages, so only the exit code is passed on.
    return exit.ExitCode;
  }
  std::vector<NamedConstant> constants = NameConstants(symbols, request.Header);
  if (auto collision = FindCollision(constants)) {
    context.Messages.Report(request.SourcePath, "the names \"" + collision->FirstName +
                                                    "\" and \"" + collision->SecondName +
                                                    "\" would both be the constant " +
                                                    collision->Constant);
    return kSymbolsExitProblem;
  }
  std::string header = RenderSymbolHeader(constants, request.Header);
  if (!request.OutputPath) {
    context.Output.Write(header);
    return kSymbolsExitOk;
  }
  // Naming the source as an input makes ReplaceFile refuse an -o that leads back to it.
  const std::string inputs[] = {request.SourcePath};
  if (Status written = ReplaceFile(context.Files, *request.OutputPath, header, inputs); !written) {
    context.Messages.Report(*request.OutputPath, written.Message);
    return kSymbolsExitCannotRun;
  }
  return kSymbolsExitOk;
}

}  // namespace

int RunSymbolsCommand(std::span<const std::string_view> arguments, ToolContext& context) {
  Result<SymbolsRequest> parsed = SymbolsArgumentParser(arguments).Parse();
  if (!parsed) return context.RefuseCommandLine(parsed.Error());
  return MakeHeader(std::move(parsed).Value(), context);
}

}  // namespace kolt
