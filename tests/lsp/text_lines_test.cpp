// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Byte offsets against client positions in both encodings, and the
// document's changes applied through them.

#include "lsp/text_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "lsp/document_store.h"

namespace kolt::lsp {
namespace {

// "é" is two bytes and one UTF-16 unit; "𝄞" (U+1D11E) four bytes and two units.
const std::string kText = "a\xC3\xA9z\r\nx\xF0\x9D\x84\x9Ey\rlast\n";

struct Place {
  std::size_t Offset;
  TextPosition Utf8;
  TextPosition Utf16;
};

TEST(TextLinesTest, OffsetsAndPositionsInBothEncodings) {
  TextLines lines(kText);
  EXPECT_EQ(lines.LineCount(), 4u);  // CR LF, a lone CR, LF, and the empty last line
  const Place places[] = {
      {0, {0, 0}, {0, 0}},  {1, {0, 1}, {0, 1}},  {3, {0, 3}, {0, 2}},  {4, {0, 4}, {0, 3}},
      {6, {1, 0}, {1, 0}},  {7, {1, 1}, {1, 1}},  {11, {1, 5}, {1, 3}}, {13, {2, 0}, {2, 0}},
      {17, {2, 4}, {2, 4}}, {18, {3, 0}, {3, 0}},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.Offset);
    EXPECT_EQ(lines.PositionOf(kText, place.Offset, PositionEncoding::kUtf8), place.Utf8);
    EXPECT_EQ(lines.PositionOf(kText, place.Offset, PositionEncoding::kUtf16), place.Utf16);
    EXPECT_EQ(lines.OffsetOf(kText, place.Utf8, PositionEncoding::kUtf8), place.Offset);
    EXPECT_EQ(lines.OffsetOf(kText, place.Utf16, PositionEncoding::kUtf16), place.Offset);
  }
}

TEST(TextLinesTest, PlacesOutsideTheTextAreClamped) {
  TextLines lines(kText);
  // Past a line's end: the end of the line, before CR LF.
  EXPECT_EQ(lines.OffsetOf(kText, {0, 40}, PositionEncoding::kUtf16), 4u);
  // Past the last line: the end of the text.
  EXPECT_EQ(lines.OffsetOf(kText, {9, 0}, PositionEncoding::kUtf8), kText.size());
  // Inside the CR LF: the end of its line; inside "𝄞": its start.
  EXPECT_EQ(lines.PositionOf(kText, 5, PositionEncoding::kUtf8), (TextPosition{0, 4}));
  EXPECT_EQ(lines.PositionOf(kText, 9, PositionEncoding::kUtf16), (TextPosition{1, 1}));
  EXPECT_EQ(lines.PositionOf(kText, 999, PositionEncoding::kUtf8), (TextPosition{3, 0}));
}

// Positions far along long lines, counted the plain way from the line's
// start: characters of one to four bytes, lead bytes whose sequence the
// line cuts short, and a line end in every form.
TEST(TextLinesTest, LongLinesCountAsShortOnesDo) {
  const std::string pieces[] = {"a", "\xC3\xA9", "\xF0\x9D\x84\x9E", "\xE2\x82\xAC", "\xF0", "z"};
  std::string text;
  for (int line = 0; line < 3; ++line) {
    for (std::size_t i = 0; i < 1500; ++i) text += pieces[(i * 7 + i / 5) % 6];
    text += line == 0 ? "\r\n" : line == 1 ? "\r" : "\xC3\n";
  }
  text += std::string(700, 'q');
  TextLines lines(text);
  ASSERT_EQ(lines.LineCount(), 4u);
  for (PositionEncoding encoding : {PositionEncoding::kUtf8, PositionEncoding::kUtf16}) {
    SCOPED_TRACE(encoding == PositionEncoding::kUtf8 ? "utf-8" : "utf-16");
    for (std::size_t line = 0; line < lines.LineCount(); ++line) {
      std::size_t at = lines.LineStart(line);
      std::size_t end = lines.LineEnd(text, line);
      std::uint32_t units = 0;
      while (true) {
        // Every byte of the character at `at` is at its start.
        std::size_t length = 1;
        auto lead = static_cast<unsigned char>(text[at]);
        if (at < end && lead >= 0xC0)
          length = lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        length = at < end ? std::min(length, end - at) : 1;
        TextPosition position{static_cast<std::uint32_t>(line), units};
        for (std::size_t inside = at; inside < at + length; ++inside) {
          ASSERT_EQ(lines.PositionOf(text, inside, encoding), position) << inside;
        }
        ASSERT_EQ(lines.OffsetOf(text, position, encoding), at);
        if (at >= end) break;
        units += encoding == PositionEncoding::kUtf8 ? static_cast<std::uint32_t>(length)
                 : length == 4                       ? 2u
                                                     : 1u;
        at += length;
      }
      // Past the end of the line: its end.
      EXPECT_EQ(lines.OffsetOf(text, {static_cast<std::uint32_t>(line), units + 9}, encoding), end);
    }
  }
}

// Lines that follow an edit are the lines found afresh in the edited text,
// every offset's position in both encodings the same; a long line (with
// marks after it), line ends of every kind and characters of every length.
TEST(TextLinesTest, LinesThatFollowAnEditAreTheLinesOfTheEditedText) {
  std::string text = kText + std::string(600, 'w') + "\n" + kText + "end";
  const std::string pieces[] = {"", "q", "\xC3\xA9", "\xF0\x9D\x84\x9E", "ab", "\n", "\r"};
  std::mt19937 random(5);
  int followed = 0;
  for (int round = 0; round < 2000; ++round) {
    TextLines lines(text);
    std::size_t begin = std::uniform_int_distribution<std::size_t>(0, text.size())(random);
    std::size_t end =
        std::min(text.size(), begin + std::uniform_int_distribution<std::size_t>(0, 3)(random));
    const std::string& inserted = pieces[std::uniform_int_distribution<std::size_t>(0, 6)(random)];
    bool done = lines.FollowEdit(text, begin, end, inserted);
    std::string after = text;
    after.replace(begin, end - begin, inserted);
    if (!done) continue;
    ++followed;
    TextLines fresh(after);
    ASSERT_EQ(lines.LineCount(), fresh.LineCount()) << round;
    for (std::size_t offset = 0; offset <= after.size(); ++offset) {
      for (PositionEncoding encoding : {PositionEncoding::kUtf8, PositionEncoding::kUtf16}) {
        ASSERT_EQ(lines.PositionOf(after, offset, encoding),
                  fresh.PositionOf(after, offset, encoding))
            << "round " << round << ", offset " << offset;
      }
    }
    // Edits that keep the text about its size, so that it keeps every kind of line.
    if (after.size() < text.size() + 40) text = std::move(after);
  }
  EXPECT_GT(followed, 100);  // most offsets are on the long line, which is found afresh
}

TEST(DocumentStoreTest, IncrementalAndFullChangesInOrder) {
  DocumentStore store;
  store.Open("file:///a.txt", 1, ".topic A\n\xF0\x9D\x84\x9E see {B}\n");
  std::vector<TextChange> changes = {
      // Replace "B" (UTF-16 line 1, characters 8 to 9) by "Bee".
      {TextPosition{1, 8}, TextPosition{1, 9}, "Bee"},
      // Insert a line before the text, then join it to the header again.
      {TextPosition{1, 0}, TextPosition{1, 0}, "new\n"},
      {TextPosition{0, 8}, TextPosition{2, 0}, " "},
  };
  Document* document = store.Change("file:///a.txt", 2, changes, PositionEncoding::kUtf16);
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->Text, ".topic A \xF0\x9D\x84\x9E see {Bee}\n");
  EXPECT_EQ(document->Version, 2);
  EXPECT_EQ(document->Lines.LineCount(), 2u);

  document = store.Change("file:///a.txt", 3, {{std::nullopt, std::nullopt, "all new"}},
                          PositionEncoding::kUtf16);
  EXPECT_EQ(document->Text, "all new");
  EXPECT_EQ(store.Change("file:///b.txt", 1, {}, PositionEncoding::kUtf8), nullptr);
  EXPECT_TRUE(store.Close("file:///a.txt"));
  EXPECT_FALSE(store.Close("file:///a.txt"));
}

}  // namespace
}  // namespace kolt::lsp
