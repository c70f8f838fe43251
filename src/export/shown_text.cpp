// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/shown_text.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/text_encoding.h"
#include "layout/character_decoding.h"

namespace kolt {
namespace {

constexpr unsigned char kCrossRefBlank = 0xFF;
constexpr char32_t kNoBreakSpace = 0xA0;

// Calls the visitor with each character of the text as the viewer decodes
// it; the raw byte is given for the bytes that the media treat alike.
template <typename Visitor>
void ForEachCharacter(std::string_view bytes, Visitor&& visit) {
  while (!bytes.empty()) {
    auto lead = static_cast<unsigned char>(bytes.front());
    if (lead == kCrossRefBlank) {
      visit(kNoBreakSpace, lead);
      bytes.remove_prefix(1);
      continue;
    }
    // Printable ASCII is itself in both encodings.
    if (lead > ' ' && lead < 0x7F) {
      visit(lead, -1);
      bytes.remove_prefix(1);
      continue;
    }
    if (lead == '\r' || lead == '\t' || lead == ' ') {
      visit(lead, lead);
      bytes.remove_prefix(1);
      continue;
    }
    DecodedCharacter decoded = DecodeTextCharacter(bytes);
    visit(decoded.Glyph, -1);
    bytes.remove_prefix(decoded.ByteCount);
  }
}

char32_t Lowered(char32_t glyph) {
  if (glyph >= U'A' && glyph <= U'Z') return glyph + 32;
  if (glyph >= 0xC0 && glyph <= 0xDE && glyph != 0xD7) return glyph + 32;
  return glyph;
}

bool IsWordCharacter(char32_t glyph) {
  if (glyph < 0x80) {
    return (glyph >= U'a' && glyph <= U'z') || (glyph >= U'A' && glyph <= U'Z') ||
           (glyph >= U'0' && glyph <= U'9');
  }
  // Letters from Latin-1 on; not the signs, arrows, box drawing and shapes.
  bool sign = glyph < 0xC0 || glyph == 0xD7 || glyph == 0xF7 || (glyph >= 0x2000 && glyph < 0x3000);
  return !sign;
}

bool IsAsciiPunctuation(char32_t glyph) {
  return (glyph >= 0x21 && glyph <= 0x2F) || (glyph >= 0x3A && glyph <= 0x40) ||
         (glyph >= 0x5B && glyph <= 0x60) || (glyph >= 0x7B && glyph <= 0x7E);
}

// The characters that open or close inline markup anywhere in a line.
bool IsInlineMarkup(char32_t glyph) {
  return glyph == U'\\' || glyph == U'`' || glyph == U'*' || glyph == U'_' || glyph == U'[' ||
         glyph == U']' || glyph == U'<' || glyph == U'>' || glyph == U'&' || glyph == U'!' ||
         glyph == U'~' || glyph == U'|';
}

// Printable ASCII and the blank, except what HTML escapes: each is itself.
bool IsPlainHtmlByte(char c) {
  return c >= ' ' && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"';
}

// The words of the text, each once, in the order they first come: a table
// of the words taken so far, open addressing, sized for all of them.
std::vector<std::string_view> DistinctWords(std::string_view text,
                                            const std::vector<std::size_t>& ends) {
  std::size_t slots = 16;
  while (slots < 2 * ends.size()) slots *= 2;
  std::vector<std::uint32_t> table(slots, 0);  // 1 + the word's place in distinct; 0 for none
  std::vector<std::string_view> distinct;
  std::size_t start = 0;
  for (std::size_t end : ends) {
    std::string_view word = text.substr(start, end - start);
    start = end;
    std::size_t slot = std::hash<std::string_view>{}(word) & (slots - 1);
    while (table[slot] != 0 && distinct[table[slot] - 1] != word) slot = (slot + 1) & (slots - 1);
    if (table[slot] != 0) continue;
    distinct.push_back(word);
    table[slot] = static_cast<std::uint32_t>(distinct.size());
  }
  return distinct;
}

}  // namespace

std::string HtmlText(std::string_view bytes, bool preformatted) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  auto visit = [&](char32_t glyph, int raw) {
    if (raw == kCrossRefBlank) {
      out += "&nbsp;";
    } else if (raw == '\r') {
      out += preformatted ? "\n" : "<br>";
    } else if (raw == '\t') {
      out += preformatted ? '\t' : ' ';
    } else if (glyph == U'&') {
      out += "&amp;";
    } else if (glyph == U'<') {
      out += "&lt;";
    } else if (glyph == U'>') {
      out += "&gt;";
    } else if (glyph == U'"') {
      out += "&quot;";
    } else if (glyph < 0x80) {
      out += static_cast<char>(glyph);
    } else {
      AppendUtf8(out, glyph);
    }
  };
  // A plain byte is never part of a UTF-8 sequence, so the characters
  // between plain runs decode as they would in the whole text.
  while (!bytes.empty()) {
    std::size_t plain = 0;
    while (plain < bytes.size() && IsPlainHtmlByte(bytes[plain])) ++plain;
    out.append(bytes.substr(0, plain));
    bytes.remove_prefix(plain);
    std::size_t other = 0;
    while (other < bytes.size() && !IsPlainHtmlByte(bytes[other])) ++other;
    ForEachCharacter(bytes.substr(0, other), visit);
    bytes.remove_prefix(other);
  }
  return out;
}

std::string MarkdownText(std::string_view bytes, bool blockStart) {
  std::string out;
  bool firstWord = blockStart;  // where "#", "-", "1." and their like begin blocks
  ForEachCharacter(bytes, [&](char32_t glyph, int raw) {
    if (glyph == U' ' || raw == '\r' || raw == '\t') firstWord = false;
    if (raw == kCrossRefBlank) {
      out += "&nbsp;";
      firstWord = false;
    } else if (raw == '\r' || raw == '\t') {
      out += ' ';
    } else if (IsInlineMarkup(glyph) || (firstWord && IsAsciiPunctuation(glyph))) {
      out += '\\';
      out += static_cast<char>(glyph);
    } else {
      AppendUtf8(out, glyph);
    }
  });
  return out;
}

std::string PlainText(std::string_view bytes) {
  std::string out;
  ForEachCharacter(bytes, [&](char32_t glyph, int raw) {
    if (raw == '\r') {
      out += '\n';
    } else {
      AppendUtf8(out, glyph);
    }
  });
  return out;
}

std::string SearchWords(std::string_view bytes) {
  // Every word one after another, and where each ends.
  std::string lowered;
  std::vector<std::size_t> ends;
  ForEachCharacter(bytes, [&](char32_t glyph, int) {
    if (IsWordCharacter(glyph)) {
      AppendUtf8(lowered, Lowered(glyph));
    } else if (lowered.size() > (ends.empty() ? 0 : ends.back())) {
      ends.push_back(lowered.size());
    }
  });
  if (lowered.size() > (ends.empty() ? 0 : ends.back())) ends.push_back(lowered.size());
  std::vector<std::string_view> words = DistinctWords(lowered, ends);
  std::sort(words.begin(), words.end());
  std::string joined;
  for (std::string_view word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

}  // namespace kolt
