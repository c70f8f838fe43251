// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-format on arbitrary sources: the first byte chooses the width, the
// rest is the source. Whatever it lays out must compile, in memory, to the
// same help file with the same messages as the source did, byte for byte;
// a source it refuses is one that is not UTF-8 text or that kolt refuses.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

#include "compiler/memory_compile.h"
#include "format/source_format.h"
#include "fuzz_check.h"
#include "tool/text_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolt;
  using fuzzing::Require;
  if (size == 0) return 0;
  std::size_t width = 1 + data[0] % 120;
  std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);
  Result<FormattedSource> formatted = FormatSource(source, width);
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
