// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "layout/compact_layout.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "helpformat/topic_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolt {
namespace {

constexpr char kBlank = ' ';
constexpr char kLineEnd = '\r';
constexpr char kCrossRefBlank = '\xFF';

bool IsPlainByte(unsigned char byte) {
  return (byte >= 0x20 && byte < 0x7F) || byte == kLineEnd ||
         byte == static_cast<unsigned char>(kCrossRefBlank);
}

// Breaks a plain paragraph's text into lines. A line is decided by where
// it starts and the width, so each is found by looking at its own bytes
// and the one past the edge, never a character at a time: the word that
// passes the edge is found with memrchr, the next line end with memchr.
class PlainLines {
 public:
  PlainLines(std::string_view text, std::int32_t base, int width, std::vector<CompactLine>& lines)
      : text_(text), base_(base), width_(static_cast<std::size_t>(width)), lines_(lines) {}

  void Lay(bool wrapped) {
    std::size_t at = 0;
    while (true) {
      const void* found = std::memchr(text_.data() + at, kLineEnd, text_.size() - at);
      std::size_t end =
          found != nullptr
              ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data())
              : text_.size();
      // A line end always ends its line, even an empty one; the
      // paragraph's end only one that holds something.
      bool last = found == nullptr;
      if (wrapped) {
        Wrapped(at, end, last);
      } else {
        Unwrapped(at, end, last);
      }
      if (last) return;
      at = end + 1;
    }
  }

 private:
  void Push(std::size_t first, std::size_t end) {
    lines_.push_back(
        {base_ + static_cast<std::int32_t>(first), base_ + static_cast<std::int32_t>(end), -1});
  }

  bool IsBlank(std::size_t at) const { return text_[at] == kBlank; }

  // The end of the last byte in [from, end) that is not a blank, or from.
  std::size_t TrimmedEnd(std::size_t from, std::size_t end) const {
    while (end > from && IsBlank(end - 1)) --end;
    return end;
  }

  std::size_t FirstNotBlank(std::size_t from, std::size_t end) const {
    while (from < end && IsBlank(from)) ++from;
    return from;
  }

  // Whether a blank lies in [from, end).
  bool HasBlank(std::size_t from, std::size_t end) const {
    return from < end && std::memchr(text_.data() + from, kBlank, end - from) != nullptr;
  }

  // The last blank in [from, end), which must hold one.
  std::size_t LastBlank(std::size_t from, std::size_t end) const {
    const void* found = memrchr(text_.data() + from, kBlank, end - from);
    return static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
  }

  // The bytes [start, end) up to a line end or the paragraph's end. A line
  // takes the blanks before each word with the word, and as many words as
  // end within the width; the blanks before the word that does not fit,
  // and those before the line end, are dropped. A word that does not fit
  // on a line of its own (with the blanks before it) is broken at the edge.
  void Wrapped(std::size_t start, std::size_t end, bool last) {
    std::size_t shown = TrimmedEnd(start, end);
    while (shown - start > width_) {
      std::size_t edge = start + width_;  // the first byte past the edge, a byte of the text
      // The line's first word, after the blanks it starts with: whether it
      // ends within the width, looking no further than the edge.
      std::size_t word = FirstNotBlank(start, edge + 1);
      if (word > edge || !HasBlank(word, edge + 1)) {
        Push(start, edge);
        start = edge;
        continue;
      }
      // The last word that ends by the edge: the byte past the edge is a
      // blank, or the word it belongs to starts after the last blank.
      std::size_t lineEnd = TrimmedEnd(start, IsBlank(edge) ? edge : LastBlank(start, edge));
      Push(start, lineEnd);
      start = FirstNotBlank(lineEnd, shown);
    }
    if (!last || shown > start) Push(start, shown);
  }

  // Kept as written; what passes the edge goes on to the next line.
  void Unwrapped(std::size_t start, std::size_t end, bool last) {
    if (start == end) {
      if (!last) Push(start, end);
      return;
    }
    for (; start < end; start += std::min(width_, end - start)) {
      Push(start, std::min(start + width_, end));
    }
  }

  std::string_view text_;
  std::int32_t base_;
  std::size_t width_;
  std::vector<CompactLine>& lines_;
};

// Lays a paragraph that is not plain out as LayoutText does, its lines
// counted from the topic's text.
void LayFull(const ParagraphView& paragraph, std::int32_t base, int width, CompactLayout& layout) {
  LaidOutTopic part = LayoutText({&paragraph, 1}, {}, width);
  for (ScreenLine& line : part.Lines) {
    line.TextOffset += base;
    for (ScreenCharacter& character : line.Characters) character.TextOffset += base;
    auto full = static_cast<std::int32_t>(layout.FullLines.size());
    std::int32_t end =
        line.Characters.empty() ? line.TextOffset : line.Characters.back().TextOffset + 1;
    layout.Lines.push_back({line.TextOffset, end, full});
    layout.FullLines.push_back(std::move(line));
  }
}

// The line that shows the byte at offset: the last that begins at or
// before it (0 for none).
std::size_t LineAt(const CompactLayout& layout, std::int32_t offset) {
  auto after = std::upper_bound(
      layout.Lines.begin(), layout.Lines.end(), offset,
      [](std::int32_t value, const CompactLine& line) { return value < line.First; });
  return after == layout.Lines.begin() ? 0
                                       : static_cast<std::size_t>(after - layout.Lines.begin()) - 1;
}

// The columns of the line that show bytes of [offset, end), if any.
std::optional<ScreenSpan> SpanOnLine(const CompactLayout& layout, std::size_t index,
                                     std::int32_t offset, std::int32_t end) {
  const CompactLine& line = layout.Lines[index];
  ScreenSpan span{static_cast<int>(index), -1, -1};
  if (line.IsPlain()) {
    std::int32_t first = std::max(offset, line.First);
    std::int32_t last = std::min(end, line.End);
    if (first >= last) return std::nullopt;
    span.FirstColumn = first - line.First;
    span.EndColumn = last - line.First;
    return span;
  }
  for (const ScreenCharacter& character :
       layout.FullLines[static_cast<std::size_t>(line.Full)].Characters) {
    if (character.TextOffset < offset || character.TextOffset >= end) continue;
    if (span.FirstColumn < 0) span.FirstColumn = character.Column;
    span.EndColumn = character.Column + character.Columns;
  }
  if (span.FirstColumn < 0) return std::nullopt;
  return span;
}

void LayCrossRefs(std::span<const CrossRefEntry> table, std::int32_t textLength,
                  CompactLayout& layout) {
  for (std::size_t index = 0; index < table.size(); ++index) {
    const CrossRefEntry& stored = table[index];
    std::optional<ShownRange> range = ShownRangeOf(stored, static_cast<std::size_t>(textLength));
    if (!range || range->Begin == range->End) continue;
    auto offset = static_cast<std::int32_t>(range->Begin);
    auto end = static_cast<std::int32_t>(range->End);
    LaidOutCrossRef crossRef{static_cast<std::int16_t>(index + 1), stored.RefValue, {}};
    for (std::size_t line = LineAt(layout, offset);
         line < layout.Lines.size() && layout.Lines[line].First < end; ++line) {
      if (std::optional<ScreenSpan> span = SpanOnLine(layout, line, offset, end)) {
        crossRef.Spans.push_back(*span);
      }
    }
    if (!crossRef.Spans.empty()) layout.CrossRefs.push_back(std::move(crossRef));
  }
}

}  // namespace

bool IsPlainText(std::string_view text) {
  std::size_t at = 0;
#if defined(__SSE2__)
  // Sixteen at a time: as signed bytes, those of 0x80 and above are below
  // the blank too.
  const __m128i blank = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  const __m128i lineEnd = _mm_set1_epi8(kLineEnd);
  const __m128i crossRefBlank = _mm_set1_epi8(kCrossRefBlank);
  for (; at + 16 <= text.size(); at += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    __m128i other = _mm_or_si128(_mm_cmplt_epi8(block, blank), _mm_cmpeq_epi8(block, del));
    __m128i allowed =
        _mm_or_si128(_mm_cmpeq_epi8(block, lineEnd), _mm_cmpeq_epi8(block, crossRefBlank));
    if (_mm_movemask_epi8(_mm_andnot_si128(allowed, other)) != 0) return false;
  }
#endif
  for (; at < text.size(); ++at) {
    if (!IsPlainByte(static_cast<unsigned char>(text[at]))) return false;
  }
  return true;
}

void AppendPlainShown(std::string& out, std::string_view bytes) {
  std::size_t at = out.size();
  out.append(bytes);
  if (std::memchr(bytes.data(), kCrossRefBlank, bytes.size()) == nullptr) return;
  std::replace(out.begin() + static_cast<std::ptrdiff_t>(at), out.end(), kCrossRefBlank, kBlank);
}

void LayoutCompact(std::span<const ParagraphView> paragraphs,
                   std::span<const CrossRefEntry> crossRefs, int width, CompactLayout& layout) {
  layout.Lines.clear();
  layout.FullLines.clear();
  layout.CrossRefs.clear();
  width = std::max(width, 1);
  std::int32_t base = 0;
  for (const ParagraphView& paragraph : paragraphs) {
    if (IsPlainText(paragraph.Text)) {
      PlainLines(paragraph.Text, base, width, layout.Lines).Lay(paragraph.IsWrapped);
    } else {
      LayFull(paragraph, base, width, layout);
    }
    base += static_cast<std::int32_t>(paragraph.Text.size());
  }
  LayCrossRefs(crossRefs, base, layout);
}

}  // namespace kolt
