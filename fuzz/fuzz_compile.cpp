// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The whole compile from arbitrary source bytes, in memory: whatever the
// source holds, the run ends with one clear outcome, never touches the
// source, gives every file back, and a help file it calls finished reads
// back whole. The same source read from a pipe, in small pieces, compiles to
// the same bytes and messages. With the help file's write-outs held back and
// merged, with much memory or very little, the run gives what it gives with
// each made at once: also when the disk's space ends at a point chosen from
// the input, so that a write fails somewhere in the file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/run.h"
#include "fuzz_check.h"
#include "helpformat/help_file_format.h"
#include "helpformat/help_file_reader.h"
#include "message_log.h"
#include "platform/limited_file_system.h"
#include "platform/memory_file_system.h"
#include "report/messages.h"

namespace kolt::fuzzing {
namespace {

const RunFiles kFiles{"SOURCE.TXT", "SOURCE.TXT", "OUT.HLP", "OUT.HLP"};

bool HasMagic(std::string_view bytes) {
  return bytes.size() >= kHeaderMagic.size() &&
         bytes.substr(0, kHeaderMagic.size()) == std::string_view("FBHF");
}

// A finished help file: its header is right, every indexed topic loads, and
// the topic records fill the file from offset 12 up to the index.
void RequireReadableHelpFile(MemoryFileSystem& files) {
  std::optional<std::string> written = files.Contents(kFiles.OutputPath);
  Require(written.has_value() && HasMagic(*written), "a finished run leaves a help file");
  auto opened = HelpFileReader::Open(files, kFiles.OutputPath);
  Require(opened.Ok(), "the reader opens what the compiler wrote");
  HelpFileReader& reader = opened.Value();
  Require(reader.StoredSize() == reader.FileSize() - kHeaderSizeBias, "the header's size is right");
  const ContextIndex& index = reader.Index();
  for (std::uint16_t slot = 0; slot < index.EntryCount(); ++slot) {
    Require(reader.LoadTopic(index.ContextNumbers()[slot]).Ok(), "every indexed topic loads");
  }
  std::int32_t position = kFirstTopicPosition;
  while (position < reader.IndexStart()) {
    auto topic = reader.LoadTopicAt(position);
    Require(topic.Ok() && topic.Value().End > position, "every topic record loads in turn");
    position = topic.Value().End;
  }
  Require(position == reader.IndexStart(), "the topic records end where the index begins");
}

struct Outcome {
  int exitCode = 0;
  std::vector<std::string> messages;
  std::optional<std::string> helpFile;
};

struct Setting {
  bool fromPipe = false;
  HelpFileWrites writes{};
  std::optional<std::size_t> spaceEnd;  // none: space enough
};

Outcome CompileOnce(std::string_view source, const Setting& setting) {
  const bool fromPipe = setting.fromPipe;
  MemoryFileSystem files;
  std::optional<LimitedFileSystem> limited;
  if (setting.spaceEnd) {
    limited.emplace(kFiles.OutputPath, WriteLimit::kSpaceEndsAt,
                    static_cast<std::int64_t>(*setting.spaceEnd), files);
  }
  FileSystem& target = limited ? static_cast<FileSystem&>(*limited) : files;
  // Pipes deliver a few bytes at a time; the size varies with the input.
  if (fromPipe)
    files.PutPipe(kFiles.SourcePath, source, 3 + source.size() % 5);
  else
    files.Put(kFiles.SourcePath, source);
  MessageLog log;
  Outcome outcome;
  {
    Messages messages(log);
    try {
      outcome.exitCode = Run(kFiles, messages, target, setting.writes);
    } catch (const FatalExit& exit) {
      outcome.exitCode = exit.ExitCode;
    }
  }
  Require(files.OpenCount() == 0, "every file is closed or given back");
  Require(files.Contents(kFiles.SourcePath) == source, "the source is never written to");
  bool failed = log.RequireAtMostOneErrorLast();
  Require(outcome.exitCode == (failed ? 1 : 0), "the exit code follows the messages");
  if (!failed) {
    RequireReadableHelpFile(files);
  } else if (auto written = files.Contents(kFiles.OutputPath)) {
    Require(!HasMagic(*written), "a failed run leaves no header");
  }
  outcome.messages = log.Writes();
  outcome.helpFile = files.Contents(kFiles.OutputPath);
  return outcome;
}

bool operator==(const Outcome& a, const Outcome& b) {
  return a.exitCode == b.exitCode && a.messages == b.messages && a.helpFile == b.helpFile;
}

// Little memory: records are carried out because they do not fit, fix-ups
// fall below what is held, a few are kept as overwrites and made in spans.
constexpr WriteBehind::Capacity kLittleMemory{.NewBytes = 1100,
                                              .KeptBytes = 16,
                                              .Records = 4,
                                              .OverwriteBytes = 12,
                                              .Overwrites = 3,
                                              .SpanBytes = 16};

void RequireDeferredAgrees(std::string_view source, std::optional<std::size_t> spaceEnd,
                           const Outcome& direct) {
  for (HelpFileWrites writes : {HelpFileWrites{}, HelpFileWrites{.Capacity = kLittleMemory}}) {
    Require(CompileOnce(source, {.writes = writes, .spaceEnd = spaceEnd}) == direct,
            "write-outs held back leave what write-outs made at once leave");
  }
}

void FuzzCompile(std::string_view source) {
  Outcome fromFile = CompileOnce(source, {.writes = kDirectHelpFileWrites});
  RequireDeferredAgrees(source, std::nullopt, fromFile);
  if (fromFile.helpFile && !fromFile.helpFile->empty()) {
    // A point in the file from the input's bytes, so that every input
    // fails somewhere of its own.
    std::size_t hash = std::hash<std::string_view>{}(source);
    std::size_t spaceEnd = hash % fromFile.helpFile->size();
    Outcome limited = CompileOnce(source, {.writes = kDirectHelpFileWrites, .spaceEnd = spaceEnd});
    RequireDeferredAgrees(source, spaceEnd, limited);
  }
  // A pipe cannot be scanned ahead for its line ends, so a source with LF
  // line ends only reads differently from one; every other source must read
  // the same, whatever pieces the pipe delivers it in.
  bool lineEndsReadAlike =
      source.find('\r') != std::string_view::npos || source.find('\n') == std::string_view::npos;
  if (!lineEndsReadAlike) return;
  Outcome fromPipe = CompileOnce(source, {.fromPipe = true});
  Require(fromPipe.exitCode == fromFile.exitCode && fromPipe.messages == fromFile.messages &&
              fromPipe.helpFile == fromFile.helpFile,
          "a source compiles alike from a pipe and from a file");
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolt::fuzzing::FuzzCompile(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
