// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_NUMBERS_FILE_H_
#define KOLT_IMPORT_NUMBERS_FILE_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace kolt {

// A numbers file: one "Name=number" a line, blanks around either allowed,
// empty lines and lines starting with "#" or ";" ignored. Gives the numbers
// by upper-cased name, or the reason it cannot be read with its line.
std::variant<std::map<std::string, std::uint16_t>, std::string> ParseNumbersFile(
    std::string_view text);

}  // namespace kolt

#endif  // KOLT_IMPORT_NUMBERS_FILE_H_
