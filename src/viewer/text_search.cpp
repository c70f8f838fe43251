// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/text_search.h"

#include <string>

#include "layout/character_decoding.h"

namespace kolt {
namespace {

// Searches by turning the query and each topic's text into case-folded characters and comparing
// those, while the byte position kept for each character turns a match back into a byte range of
// the text. FindMatches folds the query once and runs FindInTopic over the topics in order, all
// adding to one list.
constexpr char kLineEnd = 13;

// In both ranges a small letter is its capital plus 0x20. 0xD7, the multiplication sign, lies
// among the Latin-1 capitals but has no small form.
char32_t FoldCase(char32_t glyph) {
  bool upperAscii = glyph >= U'A' && glyph <= U'Z';
  bool upperLatin1 = glyph >= 0xC0 && glyph <= 0xDE && glyph != 0xD7;
  return upperAscii || upperLatin1 ? glyph + 0x20 : glyph;
}

// The text as folded characters, each with the position of its first byte.
struct FoldedText {
  std::u32string Glyphs;
  std::vector<std::int32_t> Offsets;
};

FoldedText Fold(std::string_view text) {
  FoldedText folded;
  std::size_t at = 0;
  while (at < text.size()) {
    // A line end counts as a one-byte blank, so a query of two words also matches where the line
    // breaks between them.
    DecodedCharacter decoded =
        text[at] == kLineEnd ? DecodedCharacter{U' ', 1} : DecodeTextCharacter(text.substr(at));
    folded.Glyphs.push_back(FoldCase(decoded.Glyph));
    folded.Offsets.push_back(static_cast<std::int32_t>(at));
    at += decoded.ByteCount;
  }
  return folded;
}

void FindInTopic(std::size_t topic, std::string_view text, std::u32string_view query,
                 std::vector<SearchMatch>& matches) {
  FoldedText folded = Fold(text);
  std::u32string_view glyphs = folded.Glyphs;
  std::size_t from = 0;
  while (true) {
    std::size_t found = glyphs.find(query, from);
    if (found == std::u32string_view::npos) return;
    std::size_t end = found + query.size();
    // The match ends where the next character starts, whatever the byte length of its last one; a
    // match at the end of the text has no next character and ends at the text's size.
    std::int32_t endOffset =
        end < folded.Offsets.size() ? folded.Offsets[end] : static_cast<std::int32_t>(text.size());
    matches.push_back({topic, folded.Offsets[found], endOffset - folded.Offsets[found]});
    // Going on after the match keeps matches apart: "aa" is found once in "aaa".
    from = end;
  }
}

}  // namespace

std::vector<SearchMatch> FindMatches(const HelpDocument& document, std::string_view query) {
  std::vector<SearchMatch> matches;
  std::u32string foldedQuery = Fold(query).Glyphs;
  // An empty query would be found again and again at the same position, and FindInTopic would not
  // end.
  if (foldedQuery.empty()) return matches;
  for (std::size_t topic = 0; topic < document.Topics().size(); ++topic) {
    FindInTopic(topic, document.Text(topic), foldedQuery, matches);
  }
  return matches;
}

}  // namespace kolt
