// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The way back from a help file to its source: a source that compiles is
// compiled, the help file exported to a source, and that source compiled
// again must give the same bytes, unless the export reported what it could
// not write.

#include <kolt/help_file.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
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
  files.Put(kFiles.sourcePath, source);
  MessageLog log;
  int exitCode = 0;
  {
    Messages messages(log);
    try {
      exitCode = Run(kFiles, messages, files);
    } catch (const FatalExit& exit) {
      exitCode = exit.exitCode;
    }
  }
  if (exitCode != 0) return std::nullopt;
  return files.Contents(kFiles.outputPath);
}

void FuzzRoundTrip(std::string_view source) {
  std::optional<std::string> compiled = Compile(source);
  if (!compiled) return;
  std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(compiled->data()),
                                       compiled->size());
  help::Result<help::HelpFile> file = help::HelpFile::FromBytes(bytes);
  Require(file.Ok(), "the reader library opens what kolt wrote");
  help::Result<TopicCatalog> catalog = TopicCatalog::Read(file.Value(), {});
  Require(catalog.Ok(), "every topic of what kolt wrote reads");
  std::ostringstream exported;
  std::vector<SourceProblem> problems;
  help::Result<bool> written =
      WriteSource(file.Value(), catalog.Value(), {}, "OUT.HLP", exported, problems);
  Require(written.Ok(), "the export reads every topic");
  if (!problems.empty()) return;
  std::optional<std::string> again = Compile(exported.str());
  Require(again.has_value(), "the exported source compiles");
  Require(*again == *compiled, "the exported source compiles into the same bytes");
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolt::fuzzing::FuzzRoundTrip(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
