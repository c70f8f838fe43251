// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_SOURCE_CHECKS_H_
#define KOLT_CHECK_SOURCE_CHECKS_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "check/finding.h"
#include "check/source_scan.h"
#include "check/source_walk.h"

namespace kolt::check {

// What the checker finds beyond kolt's own errors, each function one family
// of checks, appending to `found`.

// A UTF-16 or UTF-32 source, by its byte-order mark or its pattern of NUL
// bytes: one warning instead of one for every other byte.
// Only the first kWideEncodingHead bytes are looked at.
inline constexpr std::size_t kWideEncodingHead = 512;
std::optional<Finding> FindWideEncoding(std::string_view bytes);

// The first byte of a UTF-8 character and the first byte that is no UTF-8
// that CheckBytes met.
struct EncodingSeen {
  std::optional<std::int32_t> FirstUtf8;
  std::optional<std::int32_t> FirstOther;
};
// TAB and NUL bytes (the first of each on a line), bytes that are no UTF-8
// in a source that holds UTF-8, and line ends that kolt reads otherwise than
// an editor shows them.
// As `scanned` found them; `lineStarts` are the lines that count, the
// scan's or fewer.
void CheckBytes(const ScannedSource& scanned, const std::vector<std::int32_t>& lineStarts,
                bool lineFeedEndsLines, Findings& found, EncodingSeen* seen = nullptr);
// The same, scanning the source first.
void CheckBytes(SourceWindow& source, const std::vector<std::int32_t>& lineStarts,
                bool lineFeedEndsLines, Findings& found, EncodingSeen* seen = nullptr);

// The marks against the names: undefined, empty and differently cased
// targets, and (when asked) names that no mark refers to.
void CheckReferences(SourceWalk& walk, bool unreferenced, Findings& found);
// The same for one mark whose target is `target`: `definition` is the name
// it refers to (none: no header defines it), `spelling` the name as kolt's
// warning about an undefined one shows it, `suggestions` the names for it.
void CheckMarkTarget(const WalkMark& mark, const std::string& target, const WalkName* definition,
                     std::string_view spelling, const std::vector<std::string>& suggestions,
                     Findings& found);

// The warning for a source that mixes them.
Finding MixedEncodingWarning(const std::vector<std::int32_t>& lineStarts, std::int32_t firstUtf8,
                             std::int32_t firstOther);

// What the walk saw of the lines: cut lines and marks, a dropped last line,
// header-like text lines, a first line read as a header, no topic at all.
void CheckLines(SourceWindow& source, const std::vector<std::int32_t>& lineStarts,
                const SourceWalk& walk, Findings& found);

}  // namespace kolt::check

#endif  // KOLT_CHECK_SOURCE_CHECKS_H_
