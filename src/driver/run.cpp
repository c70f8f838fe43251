// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "driver/run.h"

#include <memory>
#include <new>
#include <optional>

#include "compiler/topic_compiler.h"
#include "platform/process.h"
#include "source/line_ends.h"
#include "stream/named_file_stream.h"
#include "stream/write_behind.h"

namespace kolt {
namespace {

// The help file's buffer decides what a failed run leaves on disk, so it
// keeps its size; the source's buffer is not observable and only needs to
// make reading cheap.
constexpr std::size_t kOutputBufferSize = 1024;
constexpr std::size_t kSourceBufferSize = 64 * 1024;

bool WouldOverwriteSource(const RunFiles& files, FileSystem& fileSystem) {
  return files.SourceName == files.OutputName || files.SourcePath == files.OutputPath ||
         fileSystem.SameFile(files.SourcePath, files.OutputPath);
}

// The help file's write-outs are held and merged when the file is a regular
// file and the memory for them can be had; a device or a pipe is written as
// the stream writes.
void DeferWriteOuts(NamedFileStream& output, FileSystem& fileSystem, Messages& messages,
                    WriteBehind::Capacity capacity, std::optional<WriteBehind>& deferred) {
  if (!fileSystem.IsRegularFile(output.handle())) return;
  deferred.emplace(fileSystem, messages, output.handle(), output.PathName(), capacity);
  if (!deferred->Ready()) {
    deferred.reset();
    return;
  }
  output.DeferWriteOuts(&*deferred);
}

void CompileSource(NamedFileStream& source, const RunFiles& files, Messages& messages,
                   FileSystem& fileSystem, HelpFileWrites writes,
                   std::optional<WriteBehind>& deferred) {
  if (WouldOverwriteSource(files, fileSystem)) {
    messages.ReportError(MessageKind::kHelpFileWouldOverwrite, files.OutputName);
  }
  LineEnds lineEnds = ExamineSource(source, fileSystem);
  auto output = std::make_unique<NamedFileStream>(messages, fileSystem, files.OutputName,
                                                  files.OutputPath, ModeCreate, kOutputBufferSize);
  messages.SetLocation(output->PathName());
  if (writes.Deferred) DeferWriteOuts(*output, fileSystem, messages, writes.Capacity, deferred);
  CompileHelpFile(source, lineEnds, std::move(output), messages);
}

// Runs on every way out once installed: it closes the source, and only the
// source. The help file of a failed run stays exactly as far as it was
// written.
void ExitCleanup(std::optional<NamedFileStream>& source) {
  SetInterruptCloses(kNoFile);
  if (source) source->Close();
}

// Carries out what the help file's stream had written out; if that fails,
// the run ends with the failure's message after the exit cleanup.
void SettleOrCleanUp(std::optional<NamedFileStream>& source, WriteBehind& deferred) {
  try {
    deferred.Settle();
  } catch (...) {
    ExitCleanup(source);
    throw;
  }
}

// Memory ran out: what the help file's stream had written out goes to the
// disk first, and a failure there is what the run reports.
int EndOutOfMemory(std::optional<NamedFileStream>& source, std::optional<WriteBehind>& deferred,
                   Messages& messages) {
  if (deferred) SettleOrCleanUp(source, *deferred);
  messages.ReportOutOfMemory();
  ExitCleanup(source);
  return 1;
}

}  // namespace

int Run(const RunFiles& files, Messages& messages, FileSystem& fileSystem, HelpFileWrites writes) {
  InstallInterruptExit(kNoFile);
  std::optional<NamedFileStream> source;
  // Declared before the help file's stream comes and goes, so that it
  // outlives it.
  std::optional<WriteBehind> deferred;
  try {
    source.emplace(messages, fileSystem, files.SourceName, files.SourcePath, ModeOpenRead,
                   kSourceBufferSize);
    SetInterruptCloses(source->handle());
    CompileSource(*source, files, messages, fileSystem, writes, deferred);
    if (deferred) deferred->Settle();
  } catch (const std::bad_alloc&) {
    return EndOutOfMemory(source, deferred, messages);
  } catch (...) {
    // Whatever else ends the run, what the help file's stream wrote out
    // reaches the disk first; a failure there is what the run reports.
    if (deferred) SettleOrCleanUp(source, *deferred);
    ExitCleanup(source);
    throw;
  }
  ExitCleanup(source);
  return 0;
}

}  // namespace kolt
