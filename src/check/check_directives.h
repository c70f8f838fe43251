// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_CHECK_DIRECTIVES_H_
#define KOLT_CHECK_CHECK_DIRECTIVES_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "check/source_window.h"

namespace kolt::check {

// What a directive's comment starts with, after its ";" and any blanks.
inline constexpr std::string_view kDirectivePrefix = "kolt-check";

// The comment lines that turn checks off and on, which never reach the help
// file since kolt reads every line that starts with ";" as empty:
//
//   ; kolt-check: disable-next-line=header-like-line
//   ; kolt-check: disable=tab-character, nul-byte
//   ; kolt-check: enable=tab-character
//
// disable-next-line reaches the next line that is no directive; disable
// reaches up to the enable of the same check or the end of the source.
// kolt's errors are what kolt does and are never left out.
class CheckDirectives {
 public:
  // Reads the directives of the source, which can stand only on the
  // `directiveLines` (counted from 0, in order: the lines that start with
  // ";", blanks and kDirectivePrefix, and maybe others); a directive that
  // cannot be read or names an unknown check is a warning in `found`.
  CheckDirectives(SourceWindow& source, const std::vector<std::int32_t>& lineStarts,
                  const std::vector<std::int32_t>& directiveLines, Findings& found);

  // Whether a directive leaves this finding out.
  bool Silences(const Finding& finding) const;
  // Whether any comment line is, or tries to be, a directive.
  bool Any() const { return any_; }

 private:
  struct Silenced {
    std::string_view Id;
    std::int32_t FirstLine;  // from 0, both included
    std::int32_t LastLine;
  };
  std::vector<Silenced> silenced_;
  const std::vector<std::int32_t>& lineStarts_;
  bool any_ = false;
};

}  // namespace kolt::check

#endif  // KOLT_CHECK_CHECK_DIRECTIVES_H_
