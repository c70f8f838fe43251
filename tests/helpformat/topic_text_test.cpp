// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Where a cross-reference shows in its topic's text: the one rule that the
// dump tool and the viewer both apply.

#include "helpformat/topic_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace kolt {
namespace {

struct RangeCase {
  const char* What;
  CrossRefEntry Entry;  // reference value, offset, length
  std::optional<ShownRange> Shown;
};

TEST(TopicTextTest, ShownRangeStartsInTheTextAndStopsAtItsEnd) {
  constexpr std::size_t kTextLength = 10;
  const RangeCase cases[] = {
      {"whole", {1, 3, 4}, ShownRange{2, 6, true}},
      {"to the last byte", {1, 7, 4}, ShownRange{6, 10, true}},
      {"empty, at the last byte", {1, 10, 0}, ShownRange{9, 9, true}},
      {"runs past the end", {1, 8, 5}, ShownRange{7, 10, false}},
      {"offset 0", {1, 0, 3}, std::nullopt},
      {"negative offset", {1, -2, 3}, std::nullopt},
      {"just after the text", {1, 11, 0}, std::nullopt},
  };
  for (const RangeCase& c : cases) {
    std::optional<ShownRange> shown = ShownRangeOf(c.Entry, kTextLength);
    ASSERT_EQ(shown.has_value(), c.Shown.has_value()) << c.What;
    if (shown) {
      EXPECT_EQ(shown->Begin, c.Shown->Begin) << c.What;
      EXPECT_EQ(shown->End, c.Shown->End) << c.What;
      EXPECT_EQ(shown->Whole, c.Shown->Whole) << c.What;
    }
    EXPECT_EQ(LiesInsideText(c.Entry, kTextLength), c.Shown && c.Shown->Whole) << c.What;
  }
}

}  // namespace
}  // namespace kolt
