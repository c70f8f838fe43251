// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/mark_scanner.h"

namespace kolt {
namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

}  // namespace

std::optional<ScannedMark> MarkScanner::Next() {
  if (from_ >= line_.size()) return std::nullopt;
  std::size_t open = line_.find('{', from_);
  if (open == kNotFound) {
    from_ = line_.size();
    return std::nullopt;
  }
  ScannedMark found;
  found.Open = open;
  if (open + 1 < line_.size() && line_[open + 1] == '{') {
    found.Syntax = MarkSyntax::kDoubledBrace;
    from_ = open + 3;
    return found;
  }
  found.Close = line_.find('}', open + 1);
  // Only the mark's own bytes are searched for its colon: a line of many
  // marks without one is scanned once, not once a mark.
  std::string_view inside =
      line_.substr(open + 1, found.Close == kNotFound ? kNotFound : found.Close - open - 1);
  std::size_t colon = inside.find(':');
  if (colon != kNotFound) found.Colon = open + 1 + colon;
  if (found.Close == kNotFound) {
    found.Syntax = MarkSyntax::kUnterminated;
    from_ = line_.size();
  } else {
    from_ = found.Close + 1;
  }
  return found;
}

}  // namespace kolt
