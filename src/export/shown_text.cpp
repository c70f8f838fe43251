// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/shown_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/text_encoding.h"
#include "layout/character_decoding.h"

namespace kolt {
namespace {

constexpr unsigned char kCrossRefBlank = 0xFF;
constexpr char32_t kNoBreakSpace = 0xA0;

// One character of the text as the viewer decodes it, with the raw byte
// for the bytes that the media treat alike (-1 for the others).
struct TextCharacter {
  char32_t Glyph = U' ';
  int Raw = -1;
  std::size_t Length = 1;
};

// The character that the text, which must not be empty, starts with.
TextCharacter FirstCharacter(std::string_view bytes) {
  auto lead = static_cast<unsigned char>(bytes.front());
  if (lead == kCrossRefBlank) return {kNoBreakSpace, lead, 1};
  // Printable ASCII is itself in both encodings.
  if (lead > ' ' && lead < 0x7F) return {lead, -1, 1};
  if (lead == '\r' || lead == '\t' || lead == ' ') return {lead, lead, 1};
  DecodedCharacter decoded = DecodeTextCharacter(bytes);
  return {decoded.Glyph, -1, decoded.ByteCount};
}

// Calls the visitor with each character of the text as the viewer decodes
// it.
template <typename Visitor>
void ForEachCharacter(std::string_view bytes, Visitor&& visit) {
  while (!bytes.empty()) {
    TextCharacter character = FirstCharacter(bytes);
    visit(character.Glyph, character.Raw);
    bytes.remove_prefix(character.Length);
  }
}

// The length of the run at the text's start of bytes that a medium writes
// as themselves. Such bytes are ASCII, never part of a UTF-8 sequence, so
// the characters between runs decode as they would in the whole text.
template <typename Plain>
std::size_t PlainRun(std::string_view bytes, Plain&& plain) {
  std::size_t run = 0;
  while (run < bytes.size() && plain(static_cast<unsigned char>(bytes[run]))) ++run;
  return run;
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
bool IsPlainHtmlByte(unsigned char c) {
  return c >= ' ' && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"';
}

// Past a block's first word, printable ASCII and the blank that open no
// inline markup: each is itself in Markdown.
bool IsPlainMarkdownByte(unsigned char c) {
  return c >= ' ' && c < 0x7F && !IsInlineMarkup(c);
}

// Printable ASCII, the blank and the tab: each is itself in plain text.
bool IsPlainTextByte(unsigned char c) {
  return (c >= ' ' && c < 0x7F) || c == '\t';
}

// A word's place in a table of words: FNV-1a, which is cheap for the
// short words of a text.
std::size_t WordHash(std::string_view word) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : word) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return static_cast<std::size_t>(hash ^ (hash >> 29));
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
    std::size_t slot = WordHash(word) & (slots - 1);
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
  while (!bytes.empty()) {
    std::size_t plain = PlainRun(bytes, IsPlainHtmlByte);
    out.append(bytes.substr(0, plain));
    bytes.remove_prefix(plain);
    std::size_t other = PlainRun(bytes, [](unsigned char c) { return !IsPlainHtmlByte(c); });
    ForEachCharacter(bytes.substr(0, other), visit);
    bytes.remove_prefix(other);
  }
  return out;
}

std::string MarkdownText(std::string_view bytes, bool blockStart) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  bool firstWord = blockStart;  // where "#", "-", "1." and their like begin blocks
  while (!bytes.empty()) {
    if (!firstWord) {
      std::size_t plain = PlainRun(bytes, IsPlainMarkdownByte);
      out.append(bytes.substr(0, plain));
      bytes.remove_prefix(plain);
      if (bytes.empty()) break;
    }
    auto [glyph, raw, length] = FirstCharacter(bytes);
    bytes.remove_prefix(length);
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
  }
  return out;
}

std::string PlainText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    std::size_t plain = PlainRun(bytes, IsPlainTextByte);
    out.append(bytes.substr(0, plain));
    bytes.remove_prefix(plain);
    if (bytes.empty()) break;
    TextCharacter character = FirstCharacter(bytes);
    bytes.remove_prefix(character.Length);
    if (character.Raw == '\r') {
      out += '\n';
    } else {
      AppendUtf8(out, character.Glyph);
    }
  }
  return out;
}

// What a byte is to the search words: 0 a character that ends a word, 1
// one to decode, else the byte of its letter or digit in lower case. The
// bytes taken as themselves are those that decode as themselves: printable
// ASCII, the blank, the tab and CR.
constexpr std::array<unsigned char, 256> kSearchByteClass = [] {
  std::array<unsigned char, 256> classes{};
  for (int byte = 0; byte < 256; ++byte) {
    bool itself = (byte >= ' ' && byte < 0x7F) || byte == '\t' || byte == '\r';
    auto c = static_cast<unsigned char>(byte);
    if (!itself) {
      classes[c] = 1;
    } else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
      classes[c] = c;
    } else if (byte >= 'A' && byte <= 'Z') {
      classes[c] = static_cast<unsigned char>(byte + 32);
    }
  }
  return classes;
}();

std::string SearchWords(std::string_view bytes) {
  // Every word one after another, and where each ends.
  std::string lowered(bytes.size(), '\0');
  std::size_t length = 0;
  std::vector<std::size_t> ends;
  auto endWord = [&] {
    if (length > (ends.empty() ? 0 : ends.back())) ends.push_back(length);
  };
  std::size_t at = 0;
  while (at < bytes.size()) {
    unsigned char kind = kSearchByteClass[static_cast<unsigned char>(bytes[at])];
    if (kind > 1) {
      lowered[length++] = static_cast<char>(kind);
      ++at;
      continue;
    }
    if (kind == 0) {
      endWord();
      ++at;
      continue;
    }
    TextCharacter character = FirstCharacter(bytes.substr(at));
    at += character.Length;
    if (IsWordCharacter(character.Glyph)) {
      std::string encoded;
      AppendUtf8(encoded, Lowered(character.Glyph));
      // Until a character takes more bytes than in the text, the words fit
      // in as many bytes as the text; none takes more than three times.
      if (encoded.size() > character.Length) lowered.resize(3 * bytes.size());
      lowered.replace(length, encoded.size(), encoded);
      length += encoded.size();
    } else {
      endWord();
    }
  }
  endWord();
  lowered.resize(length);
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
