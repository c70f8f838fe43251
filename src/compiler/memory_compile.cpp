// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "compiler/memory_compile.h"

#include <memory>

#include "compiler/topic_compiler.h"
#include "platform/memory_file_system.h"
#include "report/console_messages.h"
#include "source/line_ends.h"
#include "stream/named_file_stream.h"

namespace kolt {
namespace {

// Runs the compiler over a file system and turns its outcome into a Result. CompileInMemory places
// the source in a memory file system, lets CompileFile do the work, and takes the help file out
// afterwards. CompileFile collects messages as they are delivered, and a FatalExit thrown on the
// way becomes a status carrying the collected error line.
constexpr const char* kSourcePath = "source";
constexpr const char* kOutputPath = "help";
constexpr std::size_t kBufferSize = 64 * 1024;

// kolt's warnings as kolt prints them, and its error, the run's last
// message, as one line without its line end.
class KoltMessages final : public MessageHandler {
 public:
  void Deliver(const MessageRecord& record) override {
    if (record.Severity == MessageSeverity::kError) {
      // Replaces an earlier error, while warnings pile up.
      error_ = ConsoleLineWithoutEnd(record);
    } else {
      warnings_ += ConsoleLine(record);
    }
  }
  const std::string& Warnings() const { return warnings_; }
  const std::string& Error() const { return error_; }

 private:
  std::string warnings_;
  std::string error_;
};

}  // namespace

Result<std::string> CompileFile(FileSystem& files, const std::string& sourcePath,
                                const std::string& helpPath, std::string_view name) {
  KoltMessages reported;
  Messages messages(reported);
  // The collector is declared outside the block, so it outlives the streams and can still be read
  // in the handler.
  try {
    NamedFileStream input(messages, files, "source", sourcePath, ModeOpenRead, kBufferSize);
    LineEnds lineEnds = ExamineSource(input, files);
    auto output =
        std::make_unique<NamedFileStream>(messages, files, name, helpPath, ModeCreate, kBufferSize);
    // The path is read before the next line moves the stream away.
    messages.SetLocation(output->PathName());
    CompileHelpFile(input, lineEnds, std::move(output), messages);
    input.Close();
  } catch (const FatalExit&) {
    // Warnings gathered before the error are not passed on.
    return Status{StatusCode::kRejected, reported.Error(), 0};
  }
  return reported.Warnings();
}

Result<CompiledHelp> CompileInMemory(std::string_view source, std::string_view name) {
  MemoryFileSystem files;
  // Read where it is: a large source is not held twice.
  files.PutView(kSourcePath, source);
  Result<std::string> compiled = CompileFile(files, kSourcePath, kOutputPath, name);
  if (!compiled) return compiled.Error();
  // If no file is there to take, Bytes is empty.
  return CompiledHelp{files.Take(kOutputPath).value_or(std::string()), std::move(compiled).Value()};
}

}  // namespace kolt
