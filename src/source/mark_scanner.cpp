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
  std::size_t colon = line_.find(':', open + 1);
  if (colon < found.Close) found.Colon = colon;
  if (found.Close == kNotFound) {
    found.Syntax = MarkSyntax::kUnterminated;
    from_ = line_.size();
  } else {
    from_ = found.Close + 1;
  }
  return found;
}

}  // namespace kolt
