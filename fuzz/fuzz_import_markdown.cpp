// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-import on arbitrary bytes: whatever the Markdown, the import either
// refuses it with a message or gives a source that kolt compiles without an
// error or a warning, and the direct compile gives a help file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/input_encoding.h"
#include "compiler/memory_compile.h"
#include "fuzz_check.h"
#include "import/markdown_import.h"

namespace kolt::fuzzing {
namespace {

void ImportOnce(std::string_view bytes, const ImportOptions& options) {
  auto decoded = DecodeInput(bytes, InputEncoding::kUtf8, "--input-encoding");
  if (!decoded) decoded = DecodeInput(bytes, InputEncoding::kLatin1, "--input-encoding");
  Require(decoded.Ok(), "Latin-1 takes any bytes");
  // Two files, so that links between them are tried too.
  std::string text = decoded.Value();
  std::size_t half = text.size() / 2;
  std::vector<MarkdownFile> files{{"a.md", text.substr(0, half)}, {"sub/b.md", text.substr(half)}};
  ImportResult result = ImportMarkdown(files, options);
  // Read in windows of a few lines, the documents give the same source.
  ImportOptions windowed = options;
  windowed.WindowBytes = 1 + static_cast<std::size_t>(bytes.empty() ? 0 : bytes.back()) % 64;
  ImportResult inWindows = ImportMarkdown(files, windowed);
  Require(inWindows.Source == result.Source, "windows give the source the whole documents give");
  Require(inWindows.Warnings.size() == result.Warnings.size(), "and the same warnings");
  Require(inWindows.Error.has_value() == result.Error.has_value(), "and the same refusal");
  if (result.Error) {
    Require(!result.Error->Text.empty(), "a refusal says why");
    return;
  }
  Require(result.Source.ends_with("\r\n"), "the source ends with a line end");
  auto compiled = CompileInMemory(result.Source, "out.hlp");
  if (!compiled) {
    std::fprintf(stderr, "%s\n%s\n", compiled.Error().Message.c_str(), result.Source.c_str());
  }
  Require(compiled.Ok(), "kolt compiles what the import gives");
  const CompiledHelp& help = compiled.Value();
  Require(help.Warnings.empty(), "kolt has no warning about it");
  Require(help.Bytes.starts_with("FBHF"), "the help file is one");
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kolt::ImportOptions options;
  // The first byte, if any, chooses the heading level and the width.
  if (!bytes.empty()) {
    options.HeadingLevel = 1 + static_cast<unsigned char>(bytes.front()) % 6;
    options.Width = 20 + static_cast<unsigned char>(bytes.front()) % 100;
    options.Preamble = (bytes.front() & 0x80) == 0;
  }
  kolt::fuzzing::ImportOnce(bytes, options);
  return 0;
}
