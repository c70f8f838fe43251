// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "symbols/constant_names.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "symbols/reserved_names.h"

namespace kolt {
namespace {

// The keywords of C++20 and C23 together, alternative tokens included, in
// byte order for the binary search.
// clang-format off
constexpr auto kKeywords = std::to_array<std::string_view>({
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
    "case", "catch", "char", "char16_t", "char32_t", "char8_t", "class", "co_await", "co_return",
    "co_yield", "compl", "concept", "const", "const_cast", "consteval", "constexpr", "constinit",
    "continue", "decltype", "default", "delete", "do", "double", "dynamic_cast", "else", "enum",
    "explicit", "export", "extern", "false", "float", "for", "friend", "goto", "if", "inline",
    "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "nullptr",
    "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "restrict", "return", "short", "signed", "sizeof", "static", "static_assert",
    "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try",
    "typedef", "typeid", "typename", "typeof", "typeof_unqual", "union", "unsigned", "using",
    "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
});
// clang-format on
static_assert(std::ranges::is_sorted(kKeywords));

// Plain ASCII comparisons, so the answer does not depend on the locale as that of std::isalpha
// does, and a byte of a UTF-8 sequence is no letter whether char is signed or not.
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Leaves the underscore out: IsUsableIdentifier has to allow it separately, and MangledName
// escapes it as "x5F".
bool IsLetterOrDigit(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9');
}

bool IsKeyword(std::string_view text) {
  return std::ranges::binary_search(kKeywords, text);
}

std::string MangledName(std::string_view topicName) {
  std::string name = "Topic_";
  for (char c : topicName) {
    if (IsLetterOrDigit(c)) {
      name += c;
      continue;
    }
    std::array<char, 4> hex{};
    // The cast keeps bytes from 0x80 up in the range 0 to 255; a negative char would print as
    // eight digits and be cut short. Two digits and the terminating null fit in the four
    // characters. The two bytes C3 A9 become "xC3xA9", and a tab "x09".
    std::snprintf(hex.data(), hex.size(), "%02X", static_cast<unsigned char>(c));
    name.append("x").append(hex.data());
  }
  return name;
}

}  // namespace

bool IsUsableIdentifier(std::string_view text) {
  if (text.empty() || !IsLetter(text.front())) return false;
  bool allWordCharacters =
      std::ranges::all_of(text, [](char c) { return IsLetterOrDigit(c) || c == '_'; });
  return allWordCharacters && text.find("__") == std::string_view::npos && !IsKeyword(text) &&
         !IsReservedLibraryName(text);
}

std::string ConstantName(std::string_view topicName, HeaderLanguage language,
                         std::string_view prefix) {
  std::string lead = language == HeaderLanguage::kC ? std::string(prefix) : std::string();
  // The joined text is what gets checked, so a prefix can mend a name or spoil it: with "KOLT_",
  // "delete" passes as "KOLT_delete", but "_intro" gives two underscores in a row and becomes
  // "KOLT_Topic_x5Fintro".
  std::string asWritten = lead + std::string(topicName);
  if (IsUsableIdentifier(asWritten)) return asWritten;
  return lead + MangledName(topicName);
}

}  // namespace kolt
