// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SYMBOLS_CONSTANT_NAMES_H_
#define KOLT_SYMBOLS_CONSTANT_NAMES_H_

#include <string>
#include <string_view>

namespace kolt {

enum class HeaderLanguage {
  kCpp,  // an enum class whose enumerators are the names
  kC,    // one #define a name, each macro name the prefix and the name
};

// Whether the text can be the name of a constant as it stands: a letter,
// then letters, digits and underscores, never two underscores in a row (C++
// reserves those names, and C those that begin so), no keyword of C or C++
// (a C header is often included by C++ code), and no name that the standard
// libraries or POSIX define or reserve (IsReservedLibraryName).
bool IsUsableIdentifier(std::string_view text);

// The constant a topic name becomes. In C++ it is the name; in C the prefix
// and the name. When that is no usable identifier (a name of one punctuation
// character, one that begins with a digit or an underscore, a keyword), the
// name is replaced by "Topic_" and the name with every byte that is not an
// ASCII letter or digit written "x" and two capital hex digits: "," gives
// Topic_x2C, "3D" Topic_3D, "delete" Topic_delete, "_intro" Topic_x5Fintro.
std::string ConstantName(std::string_view topicName, HeaderLanguage language,
                         std::string_view prefix);

}  // namespace kolt

#endif  // KOLT_SYMBOLS_CONSTANT_NAMES_H_
