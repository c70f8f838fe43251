// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The way back from a help file to its source: a source that compiles is
// compiled, the help file exported to a source, and that source compiled
// again must give the same bytes; the export must report nothing for a file
// that kolt wrote.
//
// An input whose first byte is 0xF8 to 0xFF is stretched first: each line
// is filled up to 253 less the first byte's low three bits, text lines by
// repeating their text, headers with more names, so that the sources stand
// at the longest line a source can hold.

#include <kolt/help_file.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "export/source_check.h"
#include "export/source_export.h"
#include "export/topic_catalog.h"
#include "fuzz_check.h"
#include "message_log.h"
#include "platform/memory_file_system.h"
#include "report/messages.h"

namespace kolt::fuzzing {
namespace {

const RunFiles kFiles{"SOURCE.TXT", "SOURCE.TXT", "OUT.HLP", "OUT.HLP"};

// The help file that the source compiles into, if the run succeeds.
std::optional<std::string> Compile(std::string_view source) {
  MemoryFileSystem files;
  files.Put(kFiles.SourcePath, source);
  MessageLog log;
  int exitCode = 0;
  {
    Messages messages(log);
    try {
      exitCode = Run(kFiles, messages, files);
    } catch (const FatalExit& exit) {
      exitCode = exit.ExitCode;
    }
  }
  if (exitCode != 0) return std::nullopt;
  return files.Contents(kFiles.OutputPath);
}

constexpr unsigned char kStretchMark = 0xF8;
constexpr std::size_t kLongestLine = 253;

std::string StretchedLine(std::string line, std::size_t width, std::size_t number) {
  std::size_t first = line.find_first_not_of(" \b");
  if (first != std::string::npos && line[first] == '.') {
    for (std::size_t k = 0;; ++k) {
      std::string name = ",S" + std::to_string(number) + "_" + std::to_string(k);
      if (line.size() + name.size() > width) return line;
      line += name;
    }
  }
  if (line.empty() || line.front() == ';' || line == "\x1A") return line;
  std::string body = line.substr(
      line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
  while (!body.empty() && line.size() + 1 + body.size() <= width) line += " " + body;
  if (line.size() < width) line.append(width - line.size(), 'x');
  return line;
}

std::string Stretched(std::string_view source, std::size_t width) {
  std::string out;
  std::size_t number = 0;
  while (!source.empty()) {
    std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    out += StretchedLine(std::string(line), width, number++);
    out += "\r\n";
  }
  return out;
}

void FuzzRoundTrip(std::string_view input) {
  std::string source(input);
  if (!input.empty() && static_cast<unsigned char>(input.front()) >= kStretchMark) {
    std::size_t width = kLongestLine - (static_cast<unsigned char>(input.front()) & 7U);
    source = Stretched(input.substr(1), width);
  }
  std::optional<std::string> compiled = Compile(source);
  if (!compiled) return;
  std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(compiled->data()),
                                       compiled->size());
  help::ReadResult<help::HelpFile> file = help::HelpFile::FromBytes(bytes);
  Require(file.Ok(), "the reader library opens what kolt wrote");
  help::ReadResult<TopicCatalog> catalog = TopicCatalog::Read(file.Value(), {});
  Require(catalog.Ok(), "every topic of what kolt wrote reads");
  std::vector<SourceProblem> problems;
  help::ReadResult<std::string> exported =
      WriteSource(file.Value(), catalog.Value(), {}, "OUT.HLP", problems);
  Require(exported.Ok(), "the export reads every topic");
  Require(problems.empty(), "every help file that kolt writes can be written as a source");
  std::optional<std::string> again = Compile(exported.Value());
  Require(again.has_value(), "the exported source compiles");
  Require(*again == *compiled, "the exported source compiles into the same bytes");
  Require(CheckCompiledSource(exported.Value(), bytes).Ok(),
          "the export's own check finds the same bytes");
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolt::fuzzing::FuzzRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
