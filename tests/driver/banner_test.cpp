// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "driver/banner.h"

#include <gtest/gtest.h>

#include <string>

namespace kolt {
namespace {

// The checks run on two views into the banner: `first` stops before the first CR LF, `second`
// holds what follows it, its own line end included.
TEST(BannerTest, IsTwoCrLfLinesWithTheTitleAndAnIndentedNotice) {
  std::string_view banner = kBanner;
  std::size_t firstEnd = banner.find("\r\n");
  // An assertion and not an expectation, because the offsets below build on firstEnd: npos + 2
  // would wrap round to 1.
  ASSERT_NE(firstEnd, std::string_view::npos);
  std::string_view first = banner.substr(0, firstEnd);
  std::string_view second = banner.substr(firstEnd + 2);

  EXPECT_TRUE(first.starts_with("Help Compiler  Version 1a  ")) << first;
  // The title and its blanks take 13 + 2 + 10 + 2 = 27 bytes, so index 27 is the first byte of the
  // notice.
  EXPECT_NE(first[27], ' ') << "the notice follows exactly two blanks";
  EXPECT_TRUE(second.starts_with(std::string(17, ' '))) << second;
  EXPECT_NE(second[17], ' ') << "the second line is indented by exactly 17 blanks";
  EXPECT_TRUE(second.ends_with("\r\n"));
  // The first CR LF of the second line must also be the one that ends it, which rules out a third
  // line.
  EXPECT_EQ(second.find("\r\n"), second.size() - 2) << "exactly two lines";
  EXPECT_EQ(banner.find('\n'), firstEnd + 1) << "no bare line ends";
}

TEST(BannerTest, SyntaxMessageIs144Bytes) {
  EXPECT_EQ(kSyntaxMessage.size(), 144u);
}

}  // namespace
}  // namespace kolt
