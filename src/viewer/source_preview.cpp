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
                           std::string_view koltMessage) {
  check::CheckOptions options;
  options.BuildOutline = false;
  for (const check::Diagnostic& diagnostic : check::AnalyseSource(source, options).Diagnostics) {
    if (diagnostic.Level != check::Severity::kError) continue;
    return path + ":" + std::to_string(diagnostic.Span.Begin.Line) + ":" +
           std::to_string(diagnostic.Span.Begin.Column) + ": " + diagnostic.Text;
  }
  std::string_view line = koltMessage.substr(0, koltMessage.find_first_of("\r\n"));
  return path + ": " + std::string(line);
}

}  // namespace

std::variant<HelpDocument, std::string> SourcePreview::Build() const {
  using Outcome = std::variant<HelpDocument, std::string>;
  Result<std::string> source = ReadFileContents(files_, path_, kMostPreviewSource);
  if (!source && source.Error().Code == StatusCode::kRefused) {
    return Outcome(path_ + ": more than the " + std::to_string(kMostPreviewSource) +
                   " bytes the preview compiles in memory; compile it with kolt and view the "
                   "help file");
  }
  if (!source) return Outcome(source.Error().Message);
  const std::string& bytes = source.Value();
  Result<CompiledHelp> compiled = CompileInMemory(bytes, kPreviewHelpFile);
  if (!compiled) return Outcome(CompileProblem(path_, bytes, compiled.Error().Message));
  MemoryFileSystem memory;
  memory.Put(std::string(kPreviewHelpFile), compiled.Value().Bytes);
  Result<HelpDocument> document = HelpDocument::Load(memory, std::string(kPreviewHelpFile));
  if (!document) return Outcome(path_ + ": " + document.Error().Reason());
  return Outcome(std::move(document).Value());
}

}  // namespace kolt
