// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "common/short_string.h"

#include <algorithm>
#include <cstring>

namespace kolt {

// Cuts, joins and case-folds byte strings, in the fixed 255-byte form or on the heap. The joins
// append their pieces in order, and the case functions copy their input and then change the copy
// in place, so the caller's text stays as it was.
void ShortString::Erase(std::size_t index, std::size_t count) {
  if (index >= length_) return;
  // Clamped first, so the subtraction below cannot wrap: with length 10, index 7 and count 9,
  // count becomes 3, no bytes move and the length ends at 7.
  count = std::min(count, length_ - index);
  std::memmove(bytes_.data() + index, bytes_.data() + index + count, length_ - index - count);
  length_ = static_cast<std::uint8_t>(length_ - count);
}

ShortString JoinShort(std::initializer_list<std::string_view> pieces) {
  ShortString result;
  for (std::string_view piece : pieces) result.Append(piece);
  return result;
}

std::string JoinString(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  std::string result;
  // The total is reserved up front, so the appends need not reallocate.
  result.reserve(size);
  for (std::string_view piece : pieces) result.append(piece);
  return result;
}

ShortString UpperCaseAscii(std::string_view text) {
  ShortString result(text);
  for (std::size_t i = 0; i < result.size(); ++i) result[i] = UpperAscii(result[i]);
  return result;
}

std::string UpperCaseAsciiString(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpperAscii(c);
  return result;
}

std::string LowerCaseAsciiString(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Text without letters gives false: "A1" passes, "Ab" and "12" do not.
bool HasUpperWithoutLower(std::string_view text) {
  bool upper = std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  bool lower = std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  return upper && !lower;
}

}  // namespace kolt
