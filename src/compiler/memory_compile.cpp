// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "compiler/memory_compile.h"

#include <memory>

#include "compiler/topic_compiler.h"
#include "helpformat/help_types.h"
#include "platform/console.h"
#include "platform/memory_file_system.h"
#include "report/messages.h"
#include "source/source_layout.h"
#include "stream/named_file_stream.h"

namespace kolt {
namespace {

constexpr const char* kSourceName = "SOURCE.TXT";
constexpr const char* kHelpFileName = "SOURCE.HLP";
// The help file's buffer is the one kolt writes with; what a finished help
// file holds does not depend on it.
constexpr std::size_t kOutputBufferSize = 1024;
constexpr std::size_t kSourceBufferSize = 64 * 1024;

}  // namespace

Result<std::string> CompileInMemory(std::string_view source) {
  MemoryFileSystem files;
  files.Put(kSourceName, source);
  CapturingConsole console;
  try {
    Messages messages(console);
    StoredTypeRegistry types;
    RegisterHelpTypes(types);
    NamedFileStream input(messages, files, kSourceName, kSourceName, ModeOpenRead,
                          kSourceBufferSize);
    SourceLayout layout = ExamineSource(input, files);
    auto output = std::make_unique<NamedFileStream>(messages, files, kHelpFileName, kHelpFileName,
                                                    ModeCreate, kOutputBufferSize);
    output->SetStoredTypes(&types);
    messages.SetLocation(output->PathName());
    CompileHelpFile(input, layout, std::move(output), messages);
    input.Close();
  } catch (const FatalExit&) {
    std::string text = console.text();
    std::size_t error = text.rfind("Error");
    if (error != std::string::npos) text.erase(0, error);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return Status{StatusCode::kRefused, text, 0};
  }
  return files.Contents(kHelpFileName).value_or(std::string());
}

}  // namespace kolt
