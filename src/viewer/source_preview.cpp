// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/source_preview.h"

#include <optional>

#include "check/source_analysis.h"
#include "compiler/memory_compile.h"
#include "platform/memory_file_system.h"
#include "tool/file_contents.h"

namespace kolt {
namespace {

// The name the help file has in kolt's messages and in the memory it is
// shown from.
constexpr std::string_view kPreviewHelpFile = "PREVIEW.HLP";

// Where kolt's error has its cause, as the checker finds it; kolt's own
// line when the checker finds none.
std::string CompileProblem(const std::string& path, std::string_view source,
                           std::string_view koltError) {
  check::CheckOptions options;
  options.BuildOutline = false;
  for (const check::Diagnostic& diagnostic : check::AnalyseSource(source, options).Diagnostics) {
    if (diagnostic.Level != check::Severity::kError) continue;
    return path + ":" + std::to_string(diagnostic.Span.Begin.Line) + ":" +
           std::to_string(diagnostic.Span.Begin.Column) + ": " + diagnostic.Text;
  }
  return path + ": " + std::string(koltError);
}

}  // namespace

Result<HelpDocument> SourcePreview::Build() const {
  Result<std::string> source = ReadFileContents(files_, path_, kMostPreviewSource);
  if (!source && source.Error().Code == StatusCode::kRefused) {
    return Status{StatusCode::kRefused,
                  path_ + ": more than the " + std::to_string(kMostPreviewSource) +
                      " bytes the preview compiles in memory; compile it with kolt and view the "
                      "help file",
                  0};
  }
  if (!source) return source.Error();
  const std::string& bytes = source.Value();
  Result<CompiledHelp> compiled = CompileInMemory(bytes, kPreviewHelpFile);
  if (!compiled) {
    return Status{StatusCode::kRejected, CompileProblem(path_, bytes, compiled.Error().Message), 0};
  }
  MemoryFileSystem memory;
  memory.Put(std::string(kPreviewHelpFile), compiled.Value().Bytes);
  Result<HelpDocument> document = HelpDocument::Load(memory, std::string(kPreviewHelpFile));
  if (!document) {
    Status unreadable = document.Error();
    unreadable.Message = path_ + ": " + unreadable.Reason();
    return unreadable;
  }
  return document;
}

}  // namespace kolt
