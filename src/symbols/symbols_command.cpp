#include "symbols/symbols_command.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "report/messages.h"
#include "source/source_layout.h"
#include "stream/named_file_stream.h"
#include "symbols/symbol_header.h"
#include "symbols/topic_symbols.h"

namespace kolt {

const std::string_view kSymbolsUsage =
    "Usage: kolt-symbols SOURCE [--format cpp|c] [--prefix P] [-o FILE]\n"
    "\n"
    "Writes a header with the context number of every topic name of the help\n"
    "source SOURCE, numbered as kolt numbers them, in source order.\n"
    "\n"
    "  --format cpp  an enum class of std::uint16_t values (the default)\n"
    "  --format c    one #define a name\n"
    "  --prefix P    cpp: the name of the enum class (default HelpContext);\n"
    "                c: what every macro name begins with (default HELP_)\n"
    "  -o FILE       write the header to FILE, not to standard output\n"
    "  --help        print this text\n"
    "\n"
    "A name that is no identifier becomes Topic_ and the name, each byte other\n"
    "than a letter or digit written xHH (\",\" gives Topic_x2C). Exit codes: 0\n"
    "written; 1 an error in the source, two names that give one constant, or\n"
    "a failed write; 2 a wrong command line.\n";

namespace {

constexpr std::size_t kSourceBufferSize = 64 * 1024;
constexpr std::size_t kOutputBufferSize = 16 * 1024;
constexpr std::string_view kProgram = "kolt-symbols: ";

struct SymbolsRequest {
  std::string SourcePath;
  std::optional<std::string> OutputPath;
  SymbolHeaderOptions Header;
};

// The request, or the exit code when the command line settles the run.
using ParsedCommandLine = std::variant<SymbolsRequest, int>;

int RefuseCommandLine(Console& console, std::string_view why) {
  console.Write(std::string(kProgram).append(why).append("\n"));
  console.Write(
      "Usage: kolt-symbols SOURCE [--format cpp|c] [--prefix P] [-o FILE] (--help tells more)\n");
  return kSymbolsExitCommandLine;
}

class SymbolsArgumentParser {
 public:
  SymbolsArgumentParser(std::span<const std::string_view> arguments, Console& console)
      : arguments_(arguments), console_(console) {}

  ParsedCommandLine Parse() {
    SymbolsRequest request;
    std::optional<std::string> prefix;
    for (next_ = 0; next_ < arguments_.size();) {
      std::string_view argument = arguments_[next_++];
      if (argument == "--help") {
        console_.Write(kSymbolsUsage);
        return kSymbolsExitOk;
      }
      if (argument == "--format" || argument == "--prefix" || argument == "-o") {
        std::optional<std::string_view> value = TakeValue();
        if (!value) return RefuseCommandLine(console_, std::string(argument) + " needs a value");
        if (argument == "--prefix") {
          prefix = *value;
        } else if (argument == "-o") {
          request.OutputPath = *value;
        } else if (*value == "cpp" || *value == "c") {
          request.Header.Language = *value == "c" ? HeaderLanguage::kC : HeaderLanguage::kCpp;
        } else {
          return RefuseCommandLine(console_, "unknown format " + std::string(*value));
        }
      } else if (argument.size() > 1 && argument.front() == '-') {
        return RefuseCommandLine(console_, "unknown option " + std::string(argument));
      } else if (!request.SourcePath.empty()) {
        return RefuseCommandLine(console_, "one help source at a time");
      } else {
        request.SourcePath = argument;
      }
    }
    if (request.SourcePath.empty()) return RefuseCommandLine(console_, "no help source named");
    return Complete(std::move(request), prefix);
  }

 private:
  std::optional<std::string_view> TakeValue() {
    if (next_ >= arguments_.size()) return std::nullopt;
    return arguments_[next_++];
  }

  ParsedCommandLine Complete(SymbolsRequest request, const std::optional<std::string>& prefix) {
    SymbolHeaderOptions& header = request.Header;
    bool cpp = header.Language == HeaderLanguage::kCpp;
    header.Prefix = prefix.value_or(std::string(cpp ? kDefaultEnumName : kDefaultMacroPrefix));
    if (!IsValidPrefix(header.Prefix, header.Language)) {
      return RefuseCommandLine(console_, "the prefix \"" + header.Prefix + "\" is no " +
                                             (cpp ? "usable name for an enum" : "start of a name"));
    }
    header.SourceName = std::filesystem::path(request.SourcePath).filename().string();
    return request;
  }

  std::span<const std::string_view> arguments_;
  Console& console_;
  std::size_t next_ = 0;
};

std::vector<TopicSymbol> ReadSymbols(const std::string& path, Messages& messages,
                                     FileSystem& fileSystem) {
  if (!fileSystem.QueryAttributes(path)) {
    messages.ReportError(JoinShort({"File not found: \"", path, "\""}));
  }
  NamedFileStream source(messages, fileSystem, path, path, ModeOpenRead, kSourceBufferSize);
  messages.SetLocation(source.PathName());
  SourceLayout layout = ExamineSource(source, fileSystem);
  std::vector<TopicSymbol> symbols = CollectTopicSymbols(source, layout, messages);
  source.Close();
  return symbols;
}

// Whether -o names something that must not be replaced by a header, and
// would be deleted should the write fail: a device, a directory, a pipe.
bool NamesSomethingElse(const std::string& path) {
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// No half header is left behind: a write that fails costs the file.
void WriteHeaderFile(const std::string& path, std::string_view header, Messages& messages,
                     FileSystem& fileSystem) {
  messages.SetLocation(path);
  NamedFileStream output(messages, fileSystem, path, path, ModeCreate, kOutputBufferSize);
  try {
    output.Write(header.data(), header.size());
  } catch (const FatalExit&) {
    output.Discard();
    throw;
  }
  // Close deletes the file itself should the last write-out fail.
  output.Close();
}

int MakeHeader(const SymbolsRequest& request, Console& console, FileSystem& fileSystem) {
  Messages messages(console);
  try {
    std::vector<TopicSymbol> symbols = ReadSymbols(request.SourcePath, messages, fileSystem);
    std::vector<NamedConstant> constants = NameConstants(symbols, request.Header);
    if (auto collision = FindCollision(constants)) {
      console.Write(std::string(kProgram) + "the names \"" + collision->FirstName + "\" and \"" +
                    collision->SecondName + "\" would both be the constant " + collision->Constant +
                    "\n");
      return kSymbolsExitFailed;
    }
    std::string header = RenderSymbolHeader(constants, request.Header);
    if (!request.OutputPath) {
      console.Write(header);
      return kSymbolsExitOk;
    }
    if (NamesSomethingElse(*request.OutputPath)) {
      console.Write(std::string(kProgram) + *request.OutputPath + " is no regular file\n");
      return kSymbolsExitFailed;
    }
    WriteHeaderFile(*request.OutputPath, header, messages, fileSystem);
  } catch (const FatalExit& exit) {
    return exit.exitCode;
  }
  return kSymbolsExitOk;
}

}  // namespace

int RunSymbolsCommand(std::span<const std::string_view> arguments, Console& console,
                      FileSystem& fileSystem) {
  ParsedCommandLine parsed = SymbolsArgumentParser(arguments, console).Parse();
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  return MakeHeader(std::get<SymbolsRequest>(parsed), console, fileSystem);
}

}  // namespace kolt
