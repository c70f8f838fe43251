// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_SAFE_FIXES_H_
#define KOLT_CHECK_SAFE_FIXES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/source_analysis.h"

namespace kolt::check {

// One replacement in a source: the bytes from Begin up to End give way to
// Replacement. Id and Text are those of the diagnostic it mends.
struct SourceFix {
  std::int32_t Begin = 0;
  std::int32_t End = 0;
  std::string Replacement;
  std::string Id;
  std::string Text;
};

struct FixedSource {
  std::string Bytes;               // the source with the fixes applied
  std::vector<SourceFix> Applied;  // in source order
};

// The fixes of a source that are safe to apply without asking: each mends a
// diagnostic with exactly one suggestion, within one line, and together
// they change what kolt makes of the source only as intended. Both the
// source and the fixed source are compiled in memory and checked again:
// the fixed one must bring no diagnostic the source did not have, lose the
// ones mended, give no kolt error the source did not give, no kolt warning
// it did not give, and, where only the letter case of targets changes, the
// same help file byte for byte. Fixes that pass together are applied
// together; otherwise one at a time, in passes over those left, as long as
// another passes with those taken.
// `analysis` is the source's own, made with `options`.
FixedSource ApplySafeFixes(std::string_view source, const SourceAnalysis& analysis,
                           const CheckOptions& options);

// The source with the fixes (in source order, not overlapping) applied.
std::string ApplyFixes(std::string_view source, const std::vector<SourceFix>& fixes);

}  // namespace kolt::check

#endif  // KOLT_CHECK_SAFE_FIXES_H_
