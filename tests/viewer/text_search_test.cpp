// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/text_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "viewer/viewer_testing.h"

namespace kolt {
namespace {

using testing::DocumentTopic;
using testing::MakeDocument;
using testing::TopicBuilder;
using Matches = std::vector<SearchMatch>;

HelpDocument SearchedDocument() {
  std::vector<DocumentTopic> topics;
  topics.push_back({{1}, TopicBuilder().Wrapped("Open a file.\nThe open file").Build()});
  topics.push_back(
      {{2}, TopicBuilder().Unwrapped("  Ctrl+O  {Open file|1}\n  caf\x82 au lait").Build()});
  topics.push_back({{3}, TopicBuilder().Wrapped("Nothing to see; aaaa.").Build()});
  return MakeDocument(std::move(topics));
}

TEST(TextSearchTest, FindsTheQueryInEveryTopicAsShown) {
  HelpDocument document = SearchedDocument();
  struct Case {
    const char* Query;
    Matches Expected;
  };
  const Case cases[] = {
      {"open", {{0, 0, 4}, {0, 17, 4}, {1, 10, 4}}},
      {"OPEN FILE", {{0, 17, 9}, {1, 10, 9}}},  // a cross-reference's blank is a blank
      {"file. the", {{0, 7, 9}}},               // across a line end of a wrapped paragraph
      {"file   caf", {{1, 15, 10}}},            // the CR ending an unwrapped line is a blank
      {"café", {{1, 22, 4}}},                   // a code page 437 byte is its character
      {"CAFÉ", {{1, 22, 4}}},
      {"aa", {{2, 16, 2}, {2, 18, 2}}},  // matches do not overlap
      {"nowhere", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindMatches(document, c.Query), c.Expected) << c.Query;
  }
}

}  // namespace
}  // namespace kolt
