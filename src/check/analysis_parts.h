// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_ANALYSIS_PARTS_H_
#define KOLT_CHECK_ANALYSIS_PARTS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "check/finding.h"
#include "check/source_analysis.h"
#include "check/source_walk.h"
#include "check/source_window.h"

namespace kolt::check {

// Places offsets as PositionAt does; an offset of a walk over a run of the
// source that starts at `base` is placed in the whole source. They come
// mostly in source order, so the line of the last one is tried first, then
// the next, before a search.
class Placer {
 public:
  explicit Placer(const std::vector<std::int32_t>& lineStarts, std::int32_t base = 0)
      : lineStarts_(lineStarts), base_(base) {}
  SourceSpan Span(std::int32_t begin, std::int32_t end) const {
    return SourceSpan{Position(base_ + begin), Position(base_ + end)};
  }

 private:
  bool OnLine(std::size_t line, std::int32_t offset) const;
  SourcePosition Position(std::int32_t offset) const;

  const std::vector<std::int32_t>& lineStarts_;
  std::int32_t base_;
  mutable std::size_t line_ = 0;
};

// A name's place in the order of definitions: topic by topic, in the order
// of its header.
inline std::int64_t NamePlace(std::size_t topic, std::size_t name) {
  return (static_cast<std::int64_t>(topic) << 16) + static_cast<std::int64_t>(name);
}
inline constexpr std::int64_t kTopicPlaces = std::int64_t{1} << 16;

Diagnostic Place(Finding&& finding, const Placer& placer);
Numbering NumberingOf(NameNumbering how);

// The walk's topics with their places, and their marks' targets as the walk
// read them.
std::vector<OutlineTopic> BuildOutlineTopics(const SourceWalk& walk, const Placer& placer);

}  // namespace kolt::check

#endif  // KOLT_CHECK_ANALYSIS_PARTS_H_
