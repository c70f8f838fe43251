// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/line_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace kolt {
namespace {

// The first CR or "{" at every place in and around the sixteen-byte blocks,
// at every length, found where a byte-by-byte look finds it, and nothing
// past the length looked at: the bytes sit at the very end of their own
// allocation, so that a read past them is a fault the sanitizer sees.
TEST(LineScanTest, FindsTheFirstLineEndOrBraceAtEveryPlace) {
  for (char stop : {'\r', '{'}) {
    for (std::size_t size = 0; size <= 50; ++size) {
      for (std::size_t place = 0; place <= size; ++place) {
        std::string text(size, 'a');
        if (place < size) text[place] = stop;
        if (place + 3 < size) text[place + 3] = stop == '{' ? '\r' : '{';
        auto bytes = std::make_unique<char[]>(size);
        std::copy(text.begin(), text.end(), bytes.get());
        EXPECT_EQ(FindLineEndOrBrace(bytes.get(), size, '\r'), place)
            << size << " " << place << " " << int{stop};
      }
    }
  }
}

TEST(LineScanTest, TheLineEndIsTheOneAsked) {
  const std::string cases[] = {"abc\rdef\n", "abc\ndef\r"};
  EXPECT_EQ(FindLineEndOrBrace(cases[0].data(), cases[0].size(), '\n'), 7u);
  EXPECT_EQ(FindLineEndOrBrace(cases[1].data(), cases[1].size(), '\n'), 3u);
  EXPECT_EQ(FindLineEndOrBrace(cases[1].data(), 3, '\n'), 3u);
}

}  // namespace
}  // namespace kolt
