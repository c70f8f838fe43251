// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/memory_compile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "compiler/topic_compiler.h"
#include "helpformat/help_types.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "source/source_layout.h"
#include "stream/named_file_stream.h"
#include "stream/stored_type_registry.h"

namespace kolt {
namespace {

// Runs the help compiler on a source held in memory, with a file system and a console that are
// plain objects. CompileInMemory opens two named streams on a MemoryFiles, which maps two fixed
// paths to two fixed handles, and passes them to CompileHelpFile. What the compiler says collects
// in a TextConsole. A run that ends normally gives the output bytes with that text; one that
// throws FatalExit gives the text alone.
constexpr FileHandle kSourceHandle = 3;
constexpr FileHandle kOutputHandle = 4;
constexpr const char* kSourcePath = "source";
constexpr const char* kOutputPath = "help";
constexpr std::size_t kBufferSize = 64 * 1024;

// Two files, both in memory: the source to read and the help file, which
// grows as it is written.
class MemoryFiles final : public FileSystem {
 public:
  explicit MemoryFiles(std::string_view source) : source_(source) {}

  std::string TakeOutput() { return std::move(output_); }

  bool QueryAttributes(const std::string& path) override { return path == kSourcePath; }
  FileHandle OpenRead(const std::string& path, int& error) override {
    if (path != kSourcePath) {
      error = ENOENT;
      return kNoFile;
    }
    return kSourceHandle;
  }
  FileHandle Create(const std::string& path, int& error) override {
    if (path != kOutputPath) {
      error = EACCES;
      return kNoFile;
    }
    // Creating the file again drops what it held and starts from its first byte.
    output_.clear();
    outputAt_ = 0;
    return kOutputHandle;
  }
  IoResult Read(FileHandle file, std::span<std::byte> into) override {
    std::string_view bytes = file == kSourceHandle ? source_ : std::string_view(output_);
    std::size_t& at = file == kSourceHandle ? sourceAt_ : outputAt_;
    // The inner min keeps the subtraction from wrapping when Seek went past the end: at 10 in 4
    // bytes, 4 - 4 leaves 0 to copy. The end of the file is thus a finished read of 0 bytes.
    std::size_t count = std::min(into.size(), bytes.size() - std::min(at, bytes.size()));
    if (count > 0) std::memcpy(into.data(), bytes.data() + at, count);
    at += count;
    return {IoOutcome::kDone, count, 0};
  }
  IoResult Write(FileHandle file, std::span<const std::byte> from) override {
    if (file != kOutputHandle) return {IoOutcome::kRefused, 0, EBADF};
    // Grows the file just when the write passes its end: 6 bytes written at 8 in a file of 10 make
    // it 14. A gap left by Seek is filled with zero bytes.
    if (output_.size() < outputAt_ + from.size()) output_.resize(outputAt_ + from.size());
    std::memcpy(output_.data() + outputAt_, from.data(), from.size());
    outputAt_ += from.size();
    return {IoOutcome::kDone, from.size(), 0};
  }
  IoResult Seek(FileHandle file, std::int32_t position) override {
    (file == kSourceHandle ? sourceAt_ : outputAt_) = static_cast<std::size_t>(position);
    return {};
  }
  IoResult Size(FileHandle file, std::int32_t& size) override {
    size = static_cast<std::int32_t>(file == kSourceHandle ? source_.size() : output_.size());
    return {};
  }
  bool IsRegularFile(FileHandle) override { return true; }
  IoResult Truncate(FileHandle file) override {
    // The min lets the file shrink to the current position, but not grow to it.
    if (file == kOutputHandle) output_.resize(std::min(output_.size(), outputAt_));
    return {};
  }
  IoResult Close(FileHandle) override { return {}; }
  int Remove(const std::string&) override { return 0; }
  std::vector<std::string> ListDirectory(const std::string&) override { return {}; }
  bool SameFile(const std::string& a, const std::string& b) override { return a == b; }

 private:
  // A view, so the caller's source must outlive this object.
  std::string_view source_;
  std::size_t sourceAt_ = 0;
  std::string output_;
  std::size_t outputAt_ = 0;
};

class TextConsole final : public Console {
 public:
  void Write(std::string_view bytes) override { text_ += bytes; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

std::variant<CompiledHelp, std::string> CompileInMemory(std::string_view source,
                                                        std::string_view name) {
  // These stand outside the try block because the handler and the final return still read them.
  MemoryFiles files(source);
  TextConsole console;
  Messages messages(console);
  try {
    // Declared before the streams, as the output keeps a pointer to it.
    StoredTypeRegistry types;
    RegisterHelpTypes(types);
    NamedFileStream input(messages, files, "source", kSourcePath, ModeOpenRead, kBufferSize);
    SourceLayout layout = ExamineSource(input, files);
    auto output = std::make_unique<NamedFileStream>(messages, files, name, kOutputPath, ModeCreate,
                                                    kBufferSize);
    output->SetStoredTypes(&types);
    messages.SetLocation(output->PathName());
    CompileHelpFile(input, layout, std::move(output), messages);
    input.Close();
  } catch (const FatalExit&) {
    // Output written before the failure is dropped.
    return console.Text();
  }
  return CompiledHelp{files.TakeOutput(), console.Text()};
}

}  // namespace kolt
