// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_FORMAT_SOURCE_FORMAT_H_
#define KOLT_FORMAT_SOURCE_FORMAT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/status.h"

namespace kolt {

inline constexpr std::size_t kDefaultFormatWidth = 78;

// Bytes of the source, [Begin, End]: a place and what follows it up to and
// including End, so that an empty range (a cursor) still touches a line.
struct FormatRange {
  std::size_t Begin = 0;
  std::size_t End = 0;
};

struct FormattedSource {
  std::string Bytes;
  // Paragraphs that filling would have changed in the help file or in
  // kolt's messages, and so were left as they are.
  bool ParagraphsKept = false;
};

// Lays a help source out: wrapped paragraphs filled to `width` characters,
// header lines written with one blank between words and ", " between
// names, trailing blanks of header and comment lines removed; line ends as
// the source has them. The source and the result are both compiled in
// memory, and the result is given only when its help file and kolt's
// messages are the same byte for byte; otherwise less is changed, down to
// nothing. A source that is not UTF-8 text is refused. With `only`, just the
// paragraphs, header lines and comment lines that the range touches are
// laid out, each whole, and laid out as they are without it.
Result<FormattedSource> FormatSource(std::string_view source, std::size_t width,
                                     std::optional<FormatRange> only = std::nullopt);

}  // namespace kolt

#endif  // KOLT_FORMAT_SOURCE_FORMAT_H_
