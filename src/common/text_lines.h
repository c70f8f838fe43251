// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMMON_TEXT_LINES_H_
#define KOLT_COMMON_TEXT_LINES_H_

#include <string_view>
#include <vector>

namespace kolt {

// The lines of a text, each with the LF that ends it (a CR before it stays
// part of the line); the last one without an LF if the text does not end
// in one. An empty text has no lines.
std::vector<std::string_view> LinesWithEnds(std::string_view text);

}  // namespace kolt

#endif  // KOLT_COMMON_TEXT_LINES_H_
