#include "driver/run.h"

#include <memory>
#include <new>
#include <optional>

#include "compiler/topic_compiler.h"
#include "helpformat/help_types.h"
#include "platform/process.h"
#include "source/source_layout.h"
#include "stream/named_file_stream.h"
#include "stream/stored_type_registry.h"

namespace kolt {
namespace {

// The help file's buffer decides what a failed run leaves on disk, so it
// keeps its size; the source's buffer is not observable and only needs to
// make reading cheap.
constexpr std::size_t kOutputBufferSize = 1024;
constexpr std::size_t kSourceBufferSize = 64 * 1024;

bool WouldOverwriteSource(const RunFiles& files, FileSystem& fileSystem) {
  return files.sourceName == files.outputName || files.sourcePath == files.outputPath ||
         fileSystem.SameFile(files.sourcePath, files.outputPath);
}

void CompileSource(NamedFileStream& source, const RunFiles& files, Messages& messages,
                   FileSystem& fileSystem, const StoredTypeRegistry& types) {
  if (WouldOverwriteSource(files, fileSystem)) {
    messages.ReportError(JoinShort({"Help file would overwrite the source: ", files.outputName}));
  }
  SourceLayout layout = ExamineSource(source, fileSystem);
  auto output = std::make_unique<NamedFileStream>(messages, fileSystem, files.outputName,
                                                  files.outputPath, ModeCreate, kOutputBufferSize);
  output->SetStoredTypes(&types);
  messages.SetLocation(output->PathName());
  CompileHelpFile(source, layout, std::move(output), messages);
}

// Runs on every way out once installed: it closes the source, and only the
// source. The help file of a failed run stays exactly as far as it was
// written.
void ExitCleanup(std::optional<NamedFileStream>& source) {
  SetInterruptCloses(kNoFile);
  if (source) source->Close();
}

}  // namespace

int Run(const RunFiles& files, Messages& messages, FileSystem& fileSystem) {
  InstallInterruptExit(kNoFile);
  std::optional<NamedFileStream> source;
  try {
    StoredTypeRegistry types;
    RegisterHelpTypes(types);
    source.emplace(messages, fileSystem, files.sourceName, files.sourcePath, ModeOpenRead,
                   kSourceBufferSize);
    SetInterruptCloses(source->handle());
    CompileSource(*source, files, messages, fileSystem, types);
  } catch (const std::bad_alloc&) {
    messages.console().Write(kOutOfMemoryLine);
    ExitCleanup(source);
    return 1;
  } catch (...) {
    ExitCleanup(source);
    throw;
  }
  ExitCleanup(source);
  return 0;
}

}  // namespace kolt
