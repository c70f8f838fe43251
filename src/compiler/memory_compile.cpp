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

Result<std::string> CompileFile(FileSystem& files, const std::string& sourcePath,
                                const std::string& helpPath, std::string_view name) {
  TextConsole console;
  Messages messages(console);
  try {
    NamedFileStream input(messages, files, "source", sourcePath, ModeOpenRead, kBufferSize);
    LineEnds lineEnds = ExamineSource(input, files);
    auto output =
        std::make_unique<NamedFileStream>(messages, files, name, helpPath, ModeCreate, kBufferSize);
    messages.SetLocation(output->PathName());
    CompileHelpFile(input, lineEnds, std::move(output), messages);
    input.Close();
  } catch (const FatalExit&) {
    return Status{StatusCode::kRejected, console.Text(), 0};
  }
  return console.Text();
}

Result<CompiledHelp> CompileInMemory(std::string_view source, std::string_view name) {
  MemoryFileSystem files;
  // Read where it is: a large source is not held twice.
  files.PutView(kSourcePath, source);
  Result<std::string> compiled = CompileFile(files, kSourcePath, kOutputPath, name);
  if (!compiled) return compiled.Error();
  return CompiledHelp{files.Take(kOutputPath).value_or(std::string()), std::move(compiled).Value()};
}

}  // namespace kolt
