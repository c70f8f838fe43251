// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "common/json_writer.h"

#include <string>

#include "common/text_encoding.h"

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
bool IsPlainAscii(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\';
}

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

}  // namespace

void AppendJsonString(std::string& out, std::string_view bytes) {
  out += '"';
  for (std::size_t at = 0; at < bytes.size();) {
    // Runs of bytes that need no escape go out in one piece.
    std::size_t plain = at;
    while (plain < bytes.size() && IsPlainAscii(static_cast<unsigned char>(bytes[plain]))) ++plain;
    if (plain > at) {
      out.append(bytes.data() + at, plain - at);
      at = plain;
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
      ++at;
    }
  }
  out += '"';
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
  AppendJsonString(out_, name);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::String(std::string_view bytes) {
  BeforeValue();
  AppendJsonString(out_, bytes);
}

void JsonWriter::Number(std::int64_t value) {
  BeforeValue();
  out_ += std::to_string(value);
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
