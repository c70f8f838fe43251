// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_NUMBERS_FILE_H_
#define KOLT_IMPORT_NUMBERS_FILE_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "common/status.h"

namespace kolt {

// A numbers file: one "Name=number" a line, blanks around either allowed,
// empty lines and lines starting with "#" or ";" ignored. Gives the numbers
// by upper-cased name, or kRejected with the reason it cannot be read and
// its line.
Result<std::map<std::string, std::uint16_t>> ParseNumbersFile(std::string_view text);

}  // namespace kolt

#endif  // KOLT_IMPORT_NUMBERS_FILE_H_
