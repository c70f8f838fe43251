// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_MARK_SCANNER_H_
#define KOLT_SOURCE_MARK_SCANNER_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace kolt {

// What the scanner found at a "{" of a source line.
enum class MarkSyntax {
  kDoubledBrace,  // "{{", a literal "{"; the byte after the pair is text whatever it is
  kMark,          // "{shown}" or "{shown:target}"
  kUnterminated,  // a "{" with no "}" after it on the line
};

// Where a piece of mark syntax stands, as 0-based indices of the line. Colon
// is the first ":" inside the mark (npos: none); Close is its "}" (npos for
// an unterminated mark).
struct ScannedMark {
  MarkSyntax Syntax = MarkSyntax::kMark;
  std::size_t Open = 0;
  std::size_t Colon = std::string_view::npos;
  std::size_t Close = std::string_view::npos;
};

// Finds the marks of one source line the way kolt reads them, left to right;
// the shown text of a mark is never scanned again, and nothing after an
// unterminated mark is looked at.
class MarkScanner {
 public:
  explicit MarkScanner(std::string_view line) : line_(line) {}

  // The next piece of syntax; none once the line holds no more.
  std::optional<ScannedMark> Next();

 private:
  std::string_view line_;
  std::size_t from_ = 0;
};

}  // namespace kolt

#endif  // KOLT_SOURCE_MARK_SCANNER_H_
