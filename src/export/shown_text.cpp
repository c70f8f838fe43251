// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/shown_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "common/text_encoding.h"
#include "layout/character_decoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
constexpr bool IsInlineMarkup(char32_t glyph) {
  return glyph == U'\\' || glyph == U'`' || glyph == U'*' || glyph == U'_' || glyph == U'[' ||
         glyph == U']' || glyph == U'<' || glyph == U'>' || glyph == U'&' || glyph == U'!' ||
         glyph == U'~' || glyph == U'|';
}

// Printable ASCII and the blank, except what HTML escapes: each is itself.
constexpr bool IsPlainHtmlByte(unsigned char c) {
  return c >= ' ' && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"';
}

// Past a block's first word, printable ASCII and the blank that open no
// inline markup: each is itself in Markdown.
constexpr bool IsPlainMarkdownByte(unsigned char c) {
  return c >= ' ' && c < 0x7F && !IsInlineMarkup(c);
}

// Printable ASCII, the blank and the tab: each is itself in plain text.
constexpr bool IsPlainTextByte(unsigned char c) {
  return (c >= ' ' && c < 0x7F) || c == '\t';
}

// Which bytes a medium writes as themselves, by byte.
using ByteSet = std::array<bool, 256>;

template <typename Predicate>
constexpr ByteSet BytesWhere(Predicate predicate) {
  ByteSet set{};
  for (std::size_t byte = 0; byte < set.size(); ++byte) {
    set[byte] = predicate(static_cast<unsigned char>(byte));
  }
  return set;
}

constexpr ByteSet kPlainHtmlBytes = BytesWhere(IsPlainHtmlByte);
constexpr ByteSet kPlainMarkdownBytes = BytesWhere(IsPlainMarkdownByte);
constexpr ByteSet kPlainTextBytes = BytesWhere(IsPlainTextByte);

// The length of the run at the text's start of bytes that a medium writes
// as themselves (`plain`, which holds the blank and the lower-case
// letters, as every medium's does). Such bytes are ASCII, never part of a
// UTF-8 sequence, so the characters between runs decode as they would in
// the whole text. Sixteen bytes at a time while they are lower-case
// letters and blanks, which most of a text is.
std::size_t PlainRun(std::string_view bytes, const ByteSet& plain) {
  std::size_t at = 0;
  while (true) {
#if defined(__SSE2__)
    // 'a' to 'z' moved by 0x1F are, as signed bytes, the 26 lowest.
    const __m128i shift = _mm_set1_epi8(0x1F);
    const __m128i pastLetters = _mm_set1_epi8(static_cast<char>(-128 + 26));
    const __m128i blank = _mm_set1_epi8(' ');
    while (at + 16 <= bytes.size()) {
      __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
      __m128i common = _mm_or_si128(_mm_cmplt_epi8(_mm_add_epi8(block, shift), pastLetters),
                                    _mm_cmpeq_epi8(block, blank));
      auto mask = static_cast<unsigned>(_mm_movemask_epi8(common));
      if (mask != 0xFFFF) {
        at += static_cast<std::size_t>(std::countr_one(mask));
        break;
      }
      at += 16;
    }
#endif
    if (at >= bytes.size() || !plain[static_cast<unsigned char>(bytes[at])]) return at;
    ++at;
  }
}

// The length of the run at the text's start of bytes that a medium does
// not write as themselves.
std::size_t OtherRun(std::string_view bytes, const ByteSet& plain) {
  std::size_t run = 0;
  while (run < bytes.size() && !plain[static_cast<unsigned char>(bytes[run])]) ++run;
  return run;
}

// The distinct words of a text, in an open-addressing table. A slot holds
// a word's first eight bytes as a number, its length and where it lies in
// the caller's buffer, so a word of up to eight bytes, as most are, is
// found and compared without reading it again. The caller's buffer has
// kReadPast bytes of room after every word, so a word is read and written
// eight or sixteen bytes at a time; no word holds a 0 byte.
class WordTable {
 public:
  static constexpr std::size_t kReadPast = 16;

  // Whether the word of `bytes` [start, end) is not kept yet; keeps it then.
  // Inline: it is called once a word, most often to find a word kept already.
  [[gnu::always_inline]] bool Insert(std::string_view bytes, std::size_t start, std::size_t end) {
    const char* word = bytes.data() + start;
    auto length = static_cast<std::uint32_t>(end - start);
    std::uint64_t prefix = PrefixOf(word, length);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = SlotOf(word, length, prefix);; slot = (slot + 1) & mask) {
      const Slot& kept = slots_[slot];
      if (kept.Length == 0) {
        Keep(bytes, slot, {prefix, length, static_cast<std::uint32_t>(start)});
        return true;
      }
      if (kept.Prefix == prefix && kept.Length == length &&
          (length <= 8 || std::memcmp(bytes.data() + kept.Start + 8, word + 8, length - 8) == 0)) {
        return false;
      }
    }
  }

  // The kept words, sorted in byte order: by their first eight bytes as a
  // number, as no word holds a 0 byte, and by the rest where those tie.
  std::vector<std::string_view> Sorted(std::string_view bytes) const {
    struct Key {
      std::uint64_t First = 0;
      std::string_view Word;
    };
    std::vector<Key> keys;
    keys.reserve(count_);
    for (const Slot& slot : slots_) {
      if (slot.Length != 0) {
        keys.push_back({InByteOrder(slot.Prefix), bytes.substr(slot.Start, slot.Length)});
      }
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
      return a.First != b.First ? a.First < b.First : a.Word < b.Word;
    });
    std::vector<std::string_view> sorted;
    sorted.reserve(keys.size());
    for (const Key& key : keys) sorted.push_back(key.Word);
    return sorted;
  }

 private:
  struct Slot {
    std::uint64_t Prefix = 0;
    std::uint32_t Length = 0;  // 0 for an empty slot
    std::uint32_t Start = 0;
  };

  // The word's first eight bytes, those past its end 0, as one number.
  static std::uint64_t PrefixOf(const char* word, std::size_t length) {
    std::uint64_t prefix = 0;
    std::memcpy(&prefix, word, sizeof prefix);
    if (length >= sizeof prefix) return prefix;
    if constexpr (std::endian::native == std::endian::little) {
      return prefix & ((std::uint64_t{1} << (8 * length)) - 1);
    } else {
      return prefix & ~(~std::uint64_t{0} >> (8 * length));
    }
  }

  // The eight bytes as a number that orders as they do.
  static std::uint64_t InByteOrder(std::uint64_t bytes) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap64(bytes);
    return bytes;
  }

  // The first slot to look in: a multiplicative hash of every eight bytes
  // of the word, its top bits.
  std::size_t SlotOf(const char* word, std::size_t length, std::uint64_t prefix) const {
    constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = (prefix ^ length) * kSpread;
    for (std::size_t at = 8; at < length; at += 8) {
      hash = (hash ^ PrefixOf(word + at, std::min<std::size_t>(8, length - at))) * kSpread;
    }
    return static_cast<std::size_t>(hash >> shift_);
  }

  void Keep(std::string_view bytes, std::size_t slot, Slot word) {
    slots_[slot] = word;
    if (2 * ++count_ > slots_.size()) Grow(bytes);
  }

  void Grow(std::string_view bytes) {
    std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(2 * slots_.size()));
    --shift_;
    std::size_t mask = slots_.size() - 1;
    for (const Slot& kept : old) {
      if (kept.Length == 0) continue;
      std::size_t slot = SlotOf(bytes.data() + kept.Start, kept.Length, kept.Prefix);
      while (slots_[slot].Length != 0) slot = (slot + 1) & mask;
      slots_[slot] = kept;
    }
  }

  std::vector<Slot> slots_ = std::vector<Slot>(256);
  int shift_ = 64 - 8;  // 2 to the (64 - shift_) slots
  std::size_t count_ = 0;
};

}  // namespace

void AppendHtmlText(std::string& out, std::string_view bytes, bool preformatted) {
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
    std::size_t plain = PlainRun(bytes, kPlainHtmlBytes);
    out.append(bytes.substr(0, plain));
    bytes.remove_prefix(plain);
    std::size_t other = OtherRun(bytes, kPlainHtmlBytes);
    ForEachCharacter(bytes.substr(0, other), visit);
    bytes.remove_prefix(other);
  }
}

std::string HtmlText(std::string_view bytes, bool preformatted) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  AppendHtmlText(out, bytes, preformatted);
  return out;
}

void AppendMarkdownText(std::string& out, std::string_view bytes, bool blockStart) {
  bool firstWord = blockStart;  // where "#", "-", "1." and their like begin blocks
  while (!bytes.empty()) {
    if (!firstWord) {
      std::size_t plain = PlainRun(bytes, kPlainMarkdownBytes);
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
}

std::string MarkdownText(std::string_view bytes, bool blockStart) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  AppendMarkdownText(out, bytes, blockStart);
  return out;
}

void AppendPlainText(std::string& out, std::string_view bytes) {
  while (!bytes.empty()) {
    std::size_t plain = PlainRun(bytes, kPlainTextBytes);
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
}

std::string PlainText(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendPlainText(out, bytes);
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
  // The words kept, one after another, and after them the word being
  // taken, which is dropped when it is kept already. A byte of the text
  // adds at most one byte, unless its character adds more, which makes
  // room for the rest of the text too.
  constexpr std::size_t kReadPast = WordTable::kReadPast;
#if defined(__SSE2__)
  const __m128i shift = _mm_set1_epi8(0x1F);  // as in PlainRun
  const __m128i pastLetters = _mm_set1_epi8(static_cast<char>(-128 + 26));
#endif
  std::string kept(bytes.size() + kReadPast, '\0');
  char* out = kept.data();
  std::size_t start = 0;
  std::size_t length = 0;
  WordTable table;
  std::size_t at = 0;
  while (at < bytes.size()) {
#if defined(__SSE2__)
    // A run of lower-case letters, as most of a word is, sixteen bytes at
    // a time: stored whole, the bytes after the run overwritten later.
    if (at + 16 <= bytes.size()) {
      __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + at));
      auto letters = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_cmplt_epi8(_mm_add_epi8(block, shift), pastLetters)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + length), block);
      auto run = static_cast<std::size_t>(std::countr_one(letters));
      length += run;
      at += run;
      if (run == 16) continue;
    }
#endif
    unsigned char kind = kSearchByteClass[static_cast<unsigned char>(bytes[at])];
    if (kind > 1) {
      out[length++] = static_cast<char>(kind);
      ++at;
      continue;
    }
    if (kind == 0) {
      ++at;
    } else {
      TextCharacter character = FirstCharacter(bytes.substr(at));
      at += character.Length;
      if (IsWordCharacter(character.Glyph)) {
        std::string encoded;
        AppendUtf8(encoded, Lowered(character.Glyph));
        if (length + encoded.size() + bytes.size() + kReadPast > kept.size()) {
          kept.resize(2 * (length + encoded.size() + bytes.size()) + kReadPast);
          out = kept.data();
        }
        std::memcpy(out + length, encoded.data(), encoded.size());
        length += encoded.size();
        continue;
      }
    }
    // A character that ends the word, if one is being taken.
    if (length > start && !table.Insert(kept, start, length)) length = start;
    start = length;
  }
  if (length > start && !table.Insert(kept, start, length)) length = start;
  std::string joined;
  for (std::string_view word : table.Sorted(kept)) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

}  // namespace kolt
