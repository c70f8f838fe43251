// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SYMBOLS_SYMBOL_HEADER_H_
#define KOLT_SYMBOLS_SYMBOL_HEADER_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/constant_names.h"
#include "symbols/topic_symbols.h"

namespace kolt {

inline constexpr std::string_view kDefaultEnumName = "HelpContext";
inline constexpr std::string_view kDefaultMacroPrefix = "HELP_";

struct SymbolHeaderOptions {
  HeaderLanguage Language = HeaderLanguage::kCpp;
  // C++: the name of the enum class; C: what every macro name begins with.
  std::string Prefix;
  // Named in the header's first comment: the source's file name.
  std::string SourceName;
};

// A prefix the header can use: for C++ a usable identifier, for C nothing or
// a letter followed by letters, digits and underscores.
bool IsValidPrefix(std::string_view prefix, HeaderLanguage language);

// One constant of the header.
struct NamedConstant {
  std::string Constant;
  std::string TopicName;
  std::uint16_t Value = 0;
  bool Mangled = false;  // the topic name was no usable identifier
};

// The constants of the symbols in source order.
std::vector<NamedConstant> NameConstants(std::span<const TopicSymbol> symbols,
                                         const SymbolHeaderOptions& options);

// Two topic names that would give the same constant.
struct ConstantCollision {
  std::string FirstName;
  std::string SecondName;
  std::string Constant;
};

std::optional<ConstantCollision> FindCollision(std::span<const NamedConstant> constants);

// The header: a comment that says it is generated and from what, "#pragma
// once", then the constants in source order, each in decimal, those whose
// name was mangled followed by a comment with the name as written.
std::string RenderSymbolHeader(std::span<const NamedConstant> constants,
                               const SymbolHeaderOptions& options);

}  // namespace kolt

#endif  // KOLT_SYMBOLS_SYMBOL_HEADER_H_
