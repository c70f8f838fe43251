// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/check_command.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "check/check_report.h"
#include "check/finding.h"
#include "check/source_analysis.h"
#include "source/source_file.h"
#include "tool/input_file.h"

namespace kolt::check {

namespace {

constexpr std::string_view kCheckUsage =
    "Usage: kolt-check SOURCE... [--format gnu|json|sarif] [--werror] [--disable ID]\n"
    "                  [--enable ID] [--quiet] [--column-unit=byte|utf-8]\n"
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
    "  --list-checks    print every identifier, whether it is on, and why\n"
    "  --help           print this text\n"
    "  --version        print the version\n"
    "\n"
    "Lines count from 1, columns from 1 in bytes unless --column-unit=utf-8.\n"
    "Exit codes: 0 no error; 1 an error, or a warning with --werror; 2 a wrong\n"
    "command line or a source that cannot be read.\n";

}  // namespace

const ToolInfo kCheckTool{.Name = "kolt-check",
                          .Help = kCheckUsage,
                          .CommandLineExit = kCheckExitUnusable,
                          .FailureExit = kCheckExitProblems};

namespace {

enum class Format { kGnu, kJson, kSarif };

struct CheckRequest {
  std::vector<std::string> Sources;
  Format Shape = Format::kGnu;
  bool Werror = false;
  bool Quiet = false;
  ColumnUnit Columns = ColumnUnit::kByte;
  CheckOptions Options;
};

using ParsedCommandLine = std::variant<CheckRequest, int>;

bool IsKnownId(std::string_view id) {
  for (const CheckIdentifier& known : CheckIdentifiers()) {
    if (known.Id == id) return true;
  }
  return false;
}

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

class CheckArgumentParser {
 public:
  CheckArgumentParser(std::span<const std::string_view> arguments, ToolContext& context)
      : arguments_(arguments), context_(context) {}

  ParsedCommandLine Parse() {
    CheckRequest request;
    for (next_ = 0; next_ < arguments_.size();) {
      std::string_view argument = arguments_[next_++];
      if (argument == "--list-checks") {
        context_.Output.Write(ListChecks());
        return kCheckExitClean;
      }
      if (std::optional<int> refused = TakeOption(argument, request)) return *refused;
    }
    if (request.Sources.empty()) return Refuse("no help source named");
    return request;
  }

 private:
  // None when the argument was taken; else the exit code of a refusal.
  std::optional<int> TakeOption(std::string_view argument, CheckRequest& request) {
    if (argument == "--werror") {
      request.Werror = true;
    } else if (argument == "--quiet") {
      request.Quiet = true;
    } else if (argument.starts_with("--column-unit")) {
      std::optional<std::string_view> unit = ValueOf(argument, "--column-unit");
      if (!unit) return Refuse("--column-unit needs a value");
      if (*unit != "byte" && *unit != "utf-8")
        return Refuse(Concat({"unknown column unit ", *unit}));
      request.Columns = *unit == "byte" ? ColumnUnit::kByte : ColumnUnit::kCharacter;
    } else if (argument.starts_with("--format")) {
      std::optional<std::string_view> format = ValueOf(argument, "--format");
      if (!format) return Refuse("--format needs a value");
      if (*format == "gnu") {
        request.Shape = Format::kGnu;
      } else if (*format == "json") {
        request.Shape = Format::kJson;
      } else if (*format == "sarif") {
        request.Shape = Format::kSarif;
      } else {
        return Refuse(Concat({"unknown format ", *format}));
      }
    } else if (argument.starts_with("--enable") || argument.starts_with("--disable")) {
      bool enable = argument.starts_with("--enable");
      std::string_view option = enable ? "--enable" : "--disable";
      std::optional<std::string_view> id = ValueOf(argument, option);
      if (!id) return Refuse(std::string(option) + " needs an identifier");
      if (!IsKnownId(*id)) {
        return Refuse(Concat({"unknown identifier ", *id, " (--list-checks lists them)"}));
      }
      (enable ? request.Options.Enable : request.Options.Disable).insert(std::string(*id));
      (enable ? request.Options.Disable : request.Options.Enable).erase(std::string(*id));
    } else if (argument.size() > 1 && argument.front() == '-') {
      return Refuse(Concat({"unknown option ", argument}));
    } else {
      request.Sources.emplace_back(argument);
    }
    return std::nullopt;
  }

  // "--name=value", or "--name" and the next argument; none when missing or
  // when the argument is another option that only starts alike.
  std::optional<std::string_view> ValueOf(std::string_view argument, std::string_view name) {
    if (argument == name) {
      if (next_ >= arguments_.size()) return std::nullopt;
      return arguments_[next_++];
    }
    if (argument.size() > name.size() && argument[name.size()] == '=') {
      return argument.substr(name.size() + 1);
    }
    return std::nullopt;
  }

  int Refuse(const std::string& why) { return context_.RefuseCommandLine(why); }

  std::span<const std::string_view> arguments_;
  ToolContext& context_;
  std::size_t next_ = 0;
};

// The whole file, or none with the reason among the diagnostics.
std::optional<std::string> ReadWhole(const std::string& path, Diagnostics& messages) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    messages.Report(path, "is a directory");
    return std::nullopt;
  }
  // Read in one piece where the size is known: a large source is copied once.
  std::ifstream in(path, std::ios::binary);
  std::uintmax_t size = std::filesystem::file_size(path, error);
  std::string bytes;
  if (in && !error) {
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
  }
  if (in && !in.eof() && in.peek() != std::char_traits<char>::eof()) {
    std::ostringstream rest;  // a file that grew, or one whose size says nothing
    rest << in.rdbuf();
    bytes += std::move(rest).str();
  }
  if (!in.is_open() || in.bad()) {
    messages.Report(path, "cannot be read");
    return std::nullopt;
  }
  return bytes;
}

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
  ParsedCommandLine parsed = CheckArgumentParser(arguments, context).Parse();
  if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
  CheckRequest& request = std::get<CheckRequest>(parsed);
  request.Options.BuildOutline = false;

  bool unreadable = false;
  std::vector<CheckedSource> checked;
  for (const std::string& argument : request.Sources) {
    std::string path = FindInputFile(context.Files, argument, kSourceFileExtension);
    std::optional<std::string> bytes = ReadWhole(path, context.Messages);
    if (!bytes) {
      unreadable = true;
      continue;
    }
    CheckedSource source{.Path = path, .Bytes = std::move(*bytes), .Analysis = {}};
    source.Analysis = AnalyseSource(source.Bytes, request.Options);
    checked.push_back(std::move(source));
  }

  ReportStyle style{.Columns = request.Columns, .Colour = colour, .Summary = !request.Quiet};
  switch (request.Shape) {
    case Format::kGnu:
      context.Output.Write(RenderGnu(checked, style));
      break;
    case Format::kJson:
      context.Output.Write(RenderJson(checked, style));
      break;
    case Format::kSarif:
      context.Output.Write(RenderSarif(checked, style));
      break;
  }
  if (unreadable) return kCheckExitUnusable;
  return HasProblems(checked, request.Werror) ? kCheckExitProblems : kCheckExitClean;
}

}  // namespace kolt::check
