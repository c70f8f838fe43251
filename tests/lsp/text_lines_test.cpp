// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Byte offsets against client positions in both encodings, and the
// document's changes applied through them.

#include "lsp/text_lines.h"

#include <gtest/gtest.h>

#include "lsp/document_store.h"

namespace kolt::lsp {
namespace {

// "é" is two bytes and one UTF-16 unit; "𝄞" (U+1D11E) four bytes and two units.
const std::string kText = "a\xC3\xA9z\r\nx\xF0\x9D\x84\x9Ey\rlast\n";

struct Place {
  std::size_t offset;
  TextPosition utf8;
  TextPosition utf16;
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
    SCOPED_TRACE(place.offset);
    EXPECT_EQ(lines.PositionOf(kText, place.offset, PositionEncoding::kUtf8), place.utf8);
    EXPECT_EQ(lines.PositionOf(kText, place.offset, PositionEncoding::kUtf16), place.utf16);
    EXPECT_EQ(lines.OffsetOf(kText, place.utf8, PositionEncoding::kUtf8), place.offset);
    EXPECT_EQ(lines.OffsetOf(kText, place.utf16, PositionEncoding::kUtf16), place.offset);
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
