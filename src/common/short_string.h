// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMMON_SHORT_STRING_H_
#define KOLT_COMMON_SHORT_STRING_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kolt {

// A length-prefixed byte string of at most 255 bytes: the type of every source
// line, topic name and message text. It never allocates, so a line can be
// handed out by value without a heap allocation. Text that does not fit is cut
// at 255 bytes, the way every join of message pieces is cut.
class ShortString {
 public:
  static constexpr std::size_t kCapacity = 255;

  ShortString() = default;
  ShortString(std::string_view text) { Append(text); }  // NOLINT: implicit on purpose
  // Copies only the bytes in use: lines and names are handed out by value
  // on the hot path, and most are far shorter than the capacity.
  ShortString(const ShortString& other) : length_(other.length_) {
    std::memcpy(bytes_.data(), other.bytes_.data(), length_);
  }
  ShortString& operator=(const ShortString& other) {
    length_ = other.length_;
    std::memmove(bytes_.data(), other.bytes_.data(), length_);
    return *this;
  }

  std::string_view view() const { return {bytes_.data(), length_}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  char* data() { return bytes_.data(); }
  const char* data() const { return bytes_.data(); }
  char& operator[](std::size_t index) { return bytes_[index]; }
  char operator[](std::size_t index) const { return bytes_[index]; }

  void Clear() { length_ = 0; }
  // Sets the length; bytes beyond the old length keep whatever they held.
  void Resize(std::size_t length) {
    length_ = static_cast<std::uint8_t>(length < kCapacity ? length : kCapacity);
  }
  void Append(std::string_view text) {
    std::size_t room = kCapacity - length_;
    std::size_t count = text.size() < room ? text.size() : room;
    if (count > 0) std::memcpy(bytes_.data() + length_, text.data(), count);
    length_ = static_cast<std::uint8_t>(length_ + count);
  }
  void Append(char c) { Append(std::string_view(&c, 1)); }
  // Appends `count` of the string's own bytes from `from`, at or past the
  // end: a string is cut down in place by clearing it and keeping pieces of
  // what it held, which stays where it was until written over.
  void AppendOwn(std::size_t from, std::size_t count) {
    if (from < length_ || from > kCapacity) return;
    if (count > kCapacity - from) count = kCapacity - from;
    std::memmove(bytes_.data() + length_, bytes_.data() + from, count);
    length_ = static_cast<std::uint8_t>(length_ + count);
  }
  // Removes count bytes from the 0-based index on (fewer at the end).
  void Erase(std::size_t index, std::size_t count);

  friend bool operator==(const ShortString& a, const ShortString& b) {
    return a.view() == b.view();
  }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }

 private:
  std::uint8_t length_ = 0;
  // Only the first length_ bytes are ever read; the rest is left as it is.
  std::array<char, kCapacity> bytes_;
};

// Joins the pieces into one short string; what passes 255 bytes is cut.
ShortString JoinShort(std::initializer_list<std::string_view> pieces);
// Joins the pieces into one string, piece by piece (an optimised build's
// restrict check trips over a literal added to a temporary string).
std::string JoinString(std::initializer_list<std::string_view> pieces);

// The byte as a capital when it is "a" to "z", else unchanged.
inline char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
// A copy in which the bytes "a" to "z" are capitals; every other byte, letters
// above 127 included, is unchanged.
ShortString UpperCaseAscii(std::string_view text);
std::string UpperCaseAsciiString(std::string_view text);
// A copy in which the bytes "A" to "Z" are small letters.
std::string LowerCaseAsciiString(std::string_view text);
// Whether the text has capitals "A" to "Z" and none of "a" to "z": a name
// typed that way gets an added extension in capitals too.
bool HasUpperWithoutLower(std::string_view text);

}  // namespace kolt

#endif  // KOLT_COMMON_SHORT_STRING_H_
