// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "common/json_writer.h"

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

void AppendUnicodeEscape(std::string& out, char32_t character) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char escape[] = {'\\',
                         'u',
                         kHex[(character >> 12) & 0xF],
                         kHex[(character >> 8) & 0xF],
                         kHex[(character >> 4) & 0xF],
                         kHex[character & 0xF]};
  out.append(escape, sizeof escape);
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

void AppendAsciiCharacter(std::string& out, unsigned char byte) {
  switch (byte) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      break;
  }
  if (byte < 0x20 || byte == 0x7F) {
    AppendUnicodeEscape(out, byte);
  } else {
    out += static_cast<char>(byte);
  }
}

#if !defined(__SSE2__)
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
#endif

// How many bytes from `at` on stand for themselves, looked at sixteen (or
// eight) at a time while they can: most text is plain ASCII.
std::size_t PlainRun(std::string_view bytes, std::size_t at) {
  std::size_t end = at;
#if defined(__SSE2__)
  // As signed bytes, those of 0x80 and above are below 0x20 too.
  const __m128i below = _mm_set1_epi8(0x20);
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i reverseSolidus = _mm_set1_epi8('\\');
  const __m128i del = _mm_set1_epi8(0x7F);
  while (bytes.size() - end >= 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + end));
    __m128i escaped = _mm_or_si128(
        _mm_or_si128(_mm_cmplt_epi8(block, below), _mm_cmpeq_epi8(block, quote)),
        _mm_or_si128(_mm_cmpeq_epi8(block, reverseSolidus), _mm_cmpeq_epi8(block, del)));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(escaped));
    if (mask != 0) return end + static_cast<std::size_t>(std::countr_zero(mask)) - at;
    end += 16;
  }
#else
  while (bytes.size() - end >= 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + end, sizeof word);
    if (!AllPlain(word)) break;
    end += 8;
  }
#endif
  while (end < bytes.size() && kPlainBytes[static_cast<unsigned char>(bytes[end])]) ++end;
  return end - at;
}

// The JSON string of bytes that need no escape, and after it `tail`.
void AppendPlainJsonString(std::string& out, std::string_view bytes, std::string_view tail) {
  std::size_t used = out.size();
  out.resize(used + bytes.size() + 2 + tail.size());
  char* to = out.data() + used;
  *to++ = '"';
  // An empty view may hold no pointer at all, which memcpy may not be given.
  if (!bytes.empty()) std::memcpy(to, bytes.data(), bytes.size());
  to += bytes.size();
  *to++ = '"';
  if (!tail.empty()) std::memcpy(to, tail.data(), tail.size());
}

}  // namespace

bool AppendJsonString(std::string& out, std::string_view bytes) {
  // Most strings need no escape at all: names, keys, plain text.
  std::size_t leading = PlainRun(bytes, 0);
  if (leading == bytes.size()) {
    AppendPlainJsonString(out, bytes, {});
    return true;
  }
  bool utf8 = true;
  out += '"';
  out.append(bytes.data(), leading);
  for (std::size_t at = leading; at < bytes.size();) {
    // Runs of bytes that need no escape go out in one piece.
    if (std::size_t plain = PlainRun(bytes, at); plain > 0) {
      out.append(bytes.data() + at, plain);
      at += plain;
      continue;
    }
    auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte < 0x80) {
      AppendAsciiCharacter(out, byte);
      ++at;
      continue;
    }
    std::size_t length = Utf8SequenceLength(bytes.substr(at));
    if (length > 0) {
      out += bytes.substr(at, length);
      at += length;
    } else {
      AppendUnicodeEscape(out, Cp437Character(static_cast<std::uint8_t>(byte)));
      utf8 = false;
      ++at;
    }
  }
  out += '"';
  return utf8;
}

void AppendHexString(std::string& out, std::string_view bytes) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  std::size_t used = out.size();
  out.resize(used + 2 * bytes.size() + 2);
  char* to = out.data() + used;
  *to++ = '"';
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    to[0] = kDigits[byte >> 4];
    to[1] = kDigits[byte & 0x0F];
    to += 2;
  }
  *to = '"';
}

std::string JsonString(std::string_view bytes) {
  std::string out;
  AppendJsonString(out, bytes);
  return out;
}

void JsonWriter::NewLine() {
  out_ += '\n';
  out_.append(2 * levels_.size(), ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  OpenLevel& level = levels_.back();
  if (level.NonEmpty) out_ += level.Inline ? ", " : ",";
  if (!level.Inline) NewLine();
  level.NonEmpty = true;
}

void JsonWriter::Open(char bracket, Shape shape) {
  BeforeValue();
  out_ += bracket;
  bool inside = !levels_.empty() && levels_.back().Inline;
  levels_.push_back({shape == kInline || inside, false});
}

void JsonWriter::Close(char bracket) {
  OpenLevel level = levels_.back();
  levels_.pop_back();
  if (level.NonEmpty && !level.Inline) NewLine();
  out_ += bracket;
}

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  if (PlainRun(name, 0) == name.size()) {
    AppendPlainJsonString(out_, name, ": ");
  } else {
    AppendJsonString(out_, name);
    out_ += ": ";
  }
  afterKey_ = true;
}

bool JsonWriter::String(std::string_view bytes) {
  BeforeValue();
  return AppendJsonString(out_, bytes);
}

void JsonWriter::HexString(std::string_view bytes) {
  BeforeValue();
  AppendHexString(out_, bytes);
}

void JsonWriter::Number(std::int64_t value) {
  BeforeValue();
  char digits[24];
  auto written = std::to_chars(std::begin(digits), std::end(digits), value);
  out_.append(digits, written.ptr);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

std::string JsonWriter::Take() {
  out_ += '\n';
  return std::move(out_);
}

std::string JsonWriter::TakeWritten() {
  std::string written = std::move(out_);
  out_.clear();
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
