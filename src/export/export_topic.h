// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_EXPORT_TOPIC_H_
#define KOLT_EXPORT_EXPORT_TOPIC_H_

#include <kolt/help_file.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "helpformat/topic_view.h"

namespace kolt {

// Bytes [first, end) of a topic's text, by the offsets cross-references use.
inline std::string_view TextSlice(std::string_view text, std::int32_t first, std::int32_t end) {
  return text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first));
}

// Where an export puts a link: the bytes a cross-reference shows (as
// ShownRangeOf finds them), cut to the paragraph they start in; an empty
// range for one that shows nothing or starts outside the text.
struct LinkRange {
  std::int32_t First = 0;  // 0-based
  std::int32_t End = 0;
  bool Empty() const { return End <= First; }
};

// The shown range of every cross-reference, in table order. Ranges that
// would overlap an earlier one are left empty: a byte is shown by one link.
std::vector<LinkRange> LinkRanges(const TopicView& topic);

}  // namespace kolt

#endif  // KOLT_EXPORT_EXPORT_TOPIC_H_
