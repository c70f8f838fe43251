// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "compiler/memory_compile.h"

#include <memory>

#include "compiler/topic_compiler.h"
#include "platform/console.h"
#include "platform/memory_file_system.h"
#include "source/line_ends.h"
#include "stream/named_file_stream.h"

namespace kolt {
namespace {

constexpr const char* kSourcePath = "source";
constexpr const char* kOutputPath = "help";
constexpr std::size_t kBufferSize = 64 * 1024;

class TextConsole final : public Console {
 public:
  void Write(std::string_view bytes) override { text_ += bytes; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

Result<CompiledHelp> CompileInMemory(std::string_view source, std::string_view name) {
  MemoryFileSystem files;
  // Read where it is: a large source is not held twice.
  files.PutView(kSourcePath, source);
  TextConsole console;
  Messages messages(console);
  try {
    NamedFileStream input(messages, files, "source", kSourcePath, ModeOpenRead, kBufferSize);
    LineEnds lineEnds = ExamineSource(input, files);
    auto output = std::make_unique<NamedFileStream>(messages, files, name, kOutputPath, ModeCreate,
                                                    kBufferSize);
    messages.SetLocation(output->PathName());
    CompileHelpFile(input, lineEnds, std::move(output), messages);
    input.Close();
  } catch (const FatalExit&) {
    return Status{StatusCode::kRejected, console.Text(), 0};
  }
  return CompiledHelp{files.Take(kOutputPath).value_or(std::string()), console.Text()};
}

}  // namespace kolt
