// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Filling a translated wrapped paragraph: every line break stands where kolt
// reads the lines back as the same paragraph text.

#include "po/paragraph_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolt {
namespace {

using Lines = std::vector<std::string>;

TEST(ParagraphFillTest, BreaksOnlyWhereKoltJoinsTheLinesBackIntoTheSameText) {
  struct Case {
    std::string Text;
    std::size_t Width;
    Lines Expected;
  };
  const Case cases[] = {
      {"one two three four", 9, {"one two", "three", "four"}},
      {"short", 40, {"short"}},
      // Never inside a mark, whose shown text keeps its blanks.
      {"see {the whole index:Index} now", 10, {"see", "{the whole index:Index}", "now"}},
      // Not before a blank, a "." or a ";", which would change the next line.
      {"a  b", 1, {"a  b"}},
      {"end .dot ;semi x", 4, {"end .dot ;semi", "x"}},
      // A word longer than the width stands alone.
      {"tiny enormousword tiny", 6, {"tiny", "enormousword", "tiny"}},
      // A doubled brace is text, and a break may follow it.
      {"a {{b c", 4, {"a", "{{b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    std::size_t tooLong = 0;
    Lines lines = FillWrappedText(c.Text, c.Width, tooLong);
    EXPECT_EQ(lines, c.Expected);
    std::string joined;
    for (const std::string& line : lines) joined += line + " ";
    EXPECT_EQ(joined, c.Text + " ");
  }
}

TEST(ParagraphFillTest, AWordLongerThanALineCanHoldIsRefusedWithItsPlace) {
  std::string text = "fits " + std::string(254, 'x') + " after";
  std::size_t tooLong = 0;
  EXPECT_TRUE(FillWrappedText(text, 60, tooLong).empty());
  EXPECT_EQ(tooLong, 5u);
  EXPECT_EQ(FillWrappedText("fits " + std::string(253, 'x'), 60, tooLong).size(), 2u);
}

}  // namespace
}  // namespace kolt
