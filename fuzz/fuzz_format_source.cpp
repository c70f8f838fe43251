// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-format on arbitrary sources: the first byte chooses the width, the
// rest is the source. Whatever it lays out must compile, in memory, to the
// same help file with the same messages as the source did, byte for byte;
// a source it refuses is one that is not UTF-8 text or that kolt refuses.
// Laid out from a file a window at a time, windows of a size the first byte
// also chooses, it must give the same bytes or the same refusal.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "compiler/memory_compile.h"
#include "format/source_format.h"
#include "format/streamed_format.h"
#include "fuzz_check.h"
#include "platform/memory_file_system.h"
#include "tool/text_source.h"

namespace {

class JoinedWindows final : public kolt::LayoutWindows {
 public:
  void Start(const kolt::StreamedLayout&) override {}
  void Window(std::string_view, std::string_view laidOut) override { text += laidOut; }
  std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolt;
  using fuzzing::Require;
  if (size == 0) return 0;
  std::size_t width = 1 + data[0] % 120;
  std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);
  Result<FormattedSource> formatted = FormatSource(source, width);
  MemoryFileSystem files;
  files.PutView("s.txt", source);
  JoinedWindows windows;
  Result<StreamedLayout> streamed =
      FormatSourceFile(files, "s.txt", width, windows, 1 + (data[0] * 37u) % 251);
  Require(bool(streamed) == bool(formatted) &&
              (formatted ? windows.text == formatted.Value().Bytes
                         : streamed.Error().Message == formatted.Error().Message),
          "laid out a window at a time, the same layout or the same refusal");
  if (!formatted) {
    Require(!RequireRewritableText(source) || !CompileInMemory(source, "SOURCE.HLP"),
            "a source is refused only when it is no UTF-8 text or kolt refuses it");
    return 0;
  }
  const std::string& laidOut = formatted.Value().Bytes;
  Require(CompileInMemory(source, "SOURCE.HLP") == CompileInMemory(laidOut, "SOURCE.HLP"),
          "the layout compiles to the same help file with the same messages");
  Require(bool(RequireRewritableText(laidOut)), "the layout is UTF-8 text");
  return 0;
}
