// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_CHARACTER_COLUMNS_H_
#define KOLT_CHECK_CHARACTER_COLUMNS_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "check/source_window.h"

namespace kolt::check {

// Columns in UTF-8 characters, counted from a line's start: a well-formed
// sequence is one character, any other byte one of its own. Each line
// keeps marks of the walk every few hundred bytes as they are reached, so
// that a report with many places far along one long line costs time in
// proportion to the line, not to the line times the places.
class CharacterColumns {
 public:
  // The 1-based column of `offset` on the line of `source` that starts at
  // `lineStart`; a place inside a character is that character's column.
  std::int32_t ColumnOf(SourceWindow& source, std::size_t lineStart, std::size_t offset);

 private:
  struct ColumnMark {
    std::size_t Offset;
    std::int32_t Column;
  };
  std::map<std::size_t, std::vector<ColumnMark>> lines_;  // by line start
};

}  // namespace kolt::check

#endif  // KOLT_CHECK_CHARACTER_COLUMNS_H_
