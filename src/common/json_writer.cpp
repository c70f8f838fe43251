// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "common/json_writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>
#include <string>

#include "common/text_encoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kolt {
namespace {

// The most one byte of a string takes inside its JSON string: \u00XX.
constexpr std::size_t kMostPerByte = 6;

// Room for the JSON string of `size` bytes with its quotation marks.
constexpr std::size_t JsonStringRoom(std::size_t size) {
  return kMostPerByte * size + 2;
}

char* WriteUnicodeEscape(char* to, char32_t character) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  to[0] = '\\';
  to[1] = 'u';
  to[2] = kHex[(character >> 12) & 0xF];
  to[3] = kHex[(character >> 8) & 0xF];
  to[4] = kHex[(character >> 4) & 0xF];
  to[5] = kHex[character & 0xF];
  return to + 6;
}

// A byte that stands for itself inside a JSON string.
constexpr bool IsPlainAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
}

constexpr auto kPlainBytes = [] {
  std::array<bool, 256> plain{};
  for (std::size_t byte = 0; byte < plain.size(); ++byte) {
    plain[byte] = IsPlainAscii(static_cast<unsigned char>(byte));
  }
  return plain;
}();

// An ASCII byte that needs an escape.
char* WriteAsciiEscape(char* to, unsigned char byte) {
  char shortForm = 0;
  switch (byte) {
    case '"':
      shortForm = '"';
      break;
    case '\\':
      shortForm = '\\';
      break;
    case '\b':
      shortForm = 'b';
      break;
    case '\t':
      shortForm = 't';
      break;
    case '\n':
      shortForm = 'n';
      break;
    case '\f':
      shortForm = 'f';
      break;
    case '\r':
      shortForm = 'r';
      break;
    default:
      return WriteUnicodeEscape(to, byte);
  }
  to[0] = '\\';
  to[1] = shortForm;
  return to + 2;
}

// Whether none of the eight bytes needs an escape or is above 0x7F: no byte
// below 0x20 or of 0x7F and above, no quotation mark, no reverse solidus.
bool AllPlain(std::uint64_t bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
  std::uint64_t below = (bytes - 0x20 * kOnes) & ~bytes & kHighs;
  // Bytes of 0x7F and above: adding 1 carries 0x7F into the high bit.
  std::uint64_t high = (bytes | ((bytes & ~kHighs) + kOnes)) & kHighs;
  return (below | high | hasZero(bytes ^ ('"' * kOnes)) | hasZero(bytes ^ ('\\' * kOnes))) == 0;
}

template <class Word>
Word LoadWord(const char* from) {
  Word word = 0;
  std::memcpy(&word, from, sizeof word);
  return word;
}

// Copies a string shorter than sixteen bytes when every byte stands for
// itself, as names, keys and numbers' texts do, by two overlapping loads
// (all inside the string) rather than byte by byte; returns whether it did.
bool CopyShortPlain(char* to, const char* from, std::size_t size) {
  if (size >= 8) {
    auto first = LoadWord<std::uint64_t>(from);
    auto last = LoadWord<std::uint64_t>(from + size - 8);
    if (!AllPlain(first) || !AllPlain(last)) return false;
    std::memcpy(to, &first, 8);
    std::memcpy(to + size - 8, &last, 8);
    return true;
  }
  if (size >= 4) {
    auto first = LoadWord<std::uint32_t>(from);
    auto last = LoadWord<std::uint32_t>(from + size - 4);
    if (!AllPlain(first | (std::uint64_t{last} << 32))) return false;
    std::memcpy(to, &first, 4);
    std::memcpy(to + size - 4, &last, 4);
    return true;
  }
  for (std::size_t i = 0; i < size; ++i) {
    if (!kPlainBytes[static_cast<unsigned char>(from[i])]) return false;
  }
  for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
  return true;
}

#if defined(__SSE2__)
// A bit for each of the sixteen bytes that does not stand for itself.
unsigned EscapedMask(__m128i block) {
  // As signed bytes, those of 0x80 and above are below 0x20 too.
  const __m128i below = _mm_set1_epi8(0x20);
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i reverseSolidus = _mm_set1_epi8('\\');
  const __m128i del = _mm_set1_epi8(0x7F);
  __m128i escaped =
      _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(block, below), _mm_cmpeq_epi8(block, quote)),
                   _mm_or_si128(_mm_cmpeq_epi8(block, reverseSolidus), _mm_cmpeq_epi8(block, del)));
  return static_cast<unsigned>(_mm_movemask_epi8(escaped));
}
#endif

// Copies the bytes that stand for themselves from `from` on, sixteen (or
// eight) at a time while they can, since most text is plain ASCII: each
// block is stored before it is looked at, which the room for a string's
// worst case allows. Returns how many were copied.
std::size_t CopyPlainRun(char* to, [[maybe_unused]] const char* begin, const char* from,
                         const char* end) {
  const char* start = from;
#if defined(__SSE2__)
  while (end - from >= 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), block);
    unsigned mask = EscapedMask(block);
    if (mask != 0)
      return static_cast<std::size_t>(from - start) +
             static_cast<std::size_t>(std::countr_zero(mask));
    from += 16;
    to += 16;
  }
  // The last bytes of a long string: the sixteen that end it, those before
  // `from` shifted out.
  if (auto left = static_cast<std::size_t>(end - from); left > 0 && end - begin >= 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
    unsigned mask = EscapedMask(block) >> (16 - left);
    std::size_t plain = mask != 0 ? static_cast<std::size_t>(std::countr_zero(mask)) : left;
    std::memcpy(to, from, plain);
    return static_cast<std::size_t>(from - start) + plain;
  }
#else
  while (end - from >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, from, sizeof word);
    if (!AllPlain(word)) break;
    std::memcpy(to, &word, sizeof word);
    from += 8;
    to += 8;
  }
#endif
  while (from < end && kPlainBytes[static_cast<unsigned char>(*from)]) *to++ = *from++;
  return static_cast<std::size_t>(from - start);
}

// Writes the JSON string of the bytes at `to`, which has JsonStringRoom for
// them; returns the end, and in `utf8` whether every byte was part of a
// UTF-8 character.
char* WriteJsonString(char* to, std::string_view bytes, bool& utf8) {
  utf8 = true;
  *to++ = '"';
  if (bytes.size() < 16 && CopyShortPlain(to, bytes.data(), bytes.size())) {
    to += bytes.size();
    *to++ = '"';
    return to;
  }
  const char* from = bytes.data();
  const char* end = from + bytes.size();
  while (from != end) {
    std::size_t plain = CopyPlainRun(to, bytes.data(), from, end);
    from += plain;
    to += plain;
    if (from == end) break;
    auto byte = static_cast<unsigned char>(*from);
    if (byte < 0x80) {
      to = WriteAsciiEscape(to, byte);
      ++from;
      continue;
    }
    std::size_t length = Utf8SequenceLength({from, static_cast<std::size_t>(end - from)});
    if (length > 0) {
      std::memcpy(to, from, length);
      to += length;
      from += length;
    } else {
      to = WriteUnicodeEscape(to, Cp437Character(byte));
      utf8 = false;
      ++from;
    }
  }
  *to++ = '"';
  return to;
}

constexpr auto kHexPairs = [] {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::array<char, 512> pairs{};
  for (std::size_t byte = 0; byte < 256; ++byte) {
    pairs[2 * byte] = kDigits[byte >> 4];
    pairs[2 * byte + 1] = kDigits[byte & 0x0F];
  }
  return pairs;
}();

// Writes the JSON string of HexBytes(bytes) at `to`, which has room for it
// (two a byte and the quotation marks); returns the end.
char* WriteHexString(char* to, std::string_view bytes) {
  *to++ = '"';
  const char* from = bytes.data();
  const char* end = from + bytes.size();
#if defined(__SSE2__)
  // Sixteen bytes at a time: each nibble is a digit, '0' plus it, and a
  // letter past '9', a further 'a' - '0' - 10.
  const __m128i nibble = _mm_set1_epi8(0x0F);
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i letters = _mm_set1_epi8('a' - '0' - 10);
  auto digits = [&](__m128i nibbles) {
    __m128i past = _mm_and_si128(_mm_cmpgt_epi8(nibbles, nine), letters);
    return _mm_add_epi8(_mm_add_epi8(nibbles, zero), past);
  };
  while (end - from >= 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    __m128i high = _mm_and_si128(_mm_srli_epi16(block, 4), nibble);
    __m128i low = _mm_and_si128(block, nibble);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), digits(_mm_unpacklo_epi8(high, low)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), digits(_mm_unpackhi_epi8(high, low)));
    from += 16;
    to += 32;
  }
#endif
  for (; from != end; ++from, to += 2) {
    std::memcpy(to, kHexPairs.data() + 2 * static_cast<unsigned char>(*from), 2);
  }
  *to++ = '"';
  return to;
}

}  // namespace

bool AppendJsonString(std::string& out, std::string_view bytes) {
  std::size_t used = out.size();
  out.resize(used + JsonStringRoom(bytes.size()));
  bool utf8 = true;
  char* end = WriteJsonString(out.data() + used, bytes, utf8);
  out.resize(static_cast<std::size_t>(end - out.data()));
  return utf8;
}

void AppendHexString(std::string& out, std::string_view bytes) {
  std::size_t used = out.size();
  out.resize(used + 2 * bytes.size() + 2);
  WriteHexString(out.data() + used, bytes);
}

std::string JsonString(std::string_view bytes) {
  std::string out;
  AppendJsonString(out, bytes);
  return out;
}

void JsonWriter::Buffer::Grow(std::size_t count) {
  std::size_t capacity = std::max(2 * capacity_, size_ + count);
  capacity = std::max<std::size_t>(capacity, 4096);
  auto data = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void JsonWriter::NewLine() {
  std::size_t indent = 2 * levels_.size();
  char* to = out_.Reserve(indent + 1);
  *to++ = '\n';
  std::memset(to, ' ', indent);
  out_.Commit(to + indent);
}

void JsonWriter::Separate() {
  OpenLevel& level = levels_.back();
  if (level.NonEmpty) {
    if (level.Inline) {
      out_.Append(", ");
    } else {
      out_.Push(',');
    }
  }
  if (!level.Inline) NewLine();
  level.NonEmpty = true;
}

void JsonWriter::Open(char bracket, Shape shape) {
  BeforeValue();
  out_.Push(bracket);
  bool inside = !levels_.empty() && levels_.back().Inline;
  levels_.push_back({shape == kInline || inside, false});
}

void JsonWriter::Close(char bracket) {
  OpenLevel level = levels_.back();
  levels_.pop_back();
  if (level.NonEmpty && !level.Inline) NewLine();
  out_.Push(bracket);
}

bool JsonWriter::String(std::string_view bytes) {
  BeforeValue();
  bool utf8 = true;
  out_.Commit(WriteJsonString(out_.Reserve(JsonStringRoom(bytes.size())), bytes, utf8));
  return utf8;
}

void JsonWriter::HexString(std::string_view bytes) {
  BeforeValue();
  out_.Commit(WriteHexString(out_.Reserve(2 * bytes.size() + 2), bytes));
}

void JsonWriter::Number(std::int64_t value) {
  BeforeValue();
  // The most an int64_t takes: a minus and 19 digits.
  constexpr std::size_t kMostDigits = 20;
  char* to = out_.Reserve(kMostDigits);
  out_.Commit(std::to_chars(to, to + kMostDigits, value).ptr);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_.Append(value ? "true" : "false");
}

void JsonWriter::Null() {
  BeforeValue();
  out_.Append("null");
}

std::string JsonWriter::Take() {
  out_.Push('\n');
  return TakeWritten();
}

std::string JsonWriter::TakeWritten() {
  std::string written(Written());
  out_.Clear();
  return written;
}

bool IsUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    std::size_t length = Utf8SequenceLength(bytes.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string HexBytes(std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

}  // namespace kolt
