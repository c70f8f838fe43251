// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/viewer_start.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "viewer/viewer_testing.h"

namespace kolt {
namespace {

using testing::DocumentTopic;
using testing::MakeDocument;
using testing::TopicBuilder;

// Checks the two decisions that settle where the viewer opens: what the command line asks for, and
// which topic that means. ParseViewerArguments leaves the context empty when none is given, and
// ChooseStartTopic takes an empty context as a request for the first record. Either one gives a
// value or an error whose message is compared word for word.
TEST(ViewerStartTest, CommandLines) {
  const std::string badNumber =
      "kolt-view: the context number must be a decimal number from 0 to 65535, not ";
  struct Case {
    std::vector<std::string_view> Arguments;
    std::string Error;  // empty: accepted
    // Compared only for an accepted line, where no context must stay distinct from 0, which is a
    // valid number.
    std::optional<std::uint16_t> Context;
  };
  const Case cases[] = {
      {{"HELP.HLP"}, "", std::nullopt},
      {{"HELP.HLP", "0"}, "", 0},
      {{"HELP.HLP", "65535"}, "", 65535},
      {{"HELP.HLP", "007"}, "", 7},
      {{}, "usage: kolt-view FILE [CONTEXT]", std::nullopt},
      {{""}, "usage: kolt-view FILE [CONTEXT]", std::nullopt},
      {{"HELP.HLP", "1", "2"}, "usage: kolt-view FILE [CONTEXT]", std::nullopt},
      {{"HELP.HLP", "65536"}, badNumber + "\"65536\".", std::nullopt},
      {{"HELP.HLP", "-1"}, badNumber + "\"-1\".", std::nullopt},
      {{"HELP.HLP", "+1"}, badNumber + "\"+1\".", std::nullopt},
      {{"HELP.HLP", "12a"}, badNumber + "\"12a\".", std::nullopt},
      {{"HELP.HLP", ""}, badNumber + "\"\".", std::nullopt},
  };
  for (const Case& c : cases) {
    auto parsed = ParseViewerArguments(c.Arguments);
    // Calling back() on an empty vector is undefined, and one case has no arguments.
    std::string shown = c.Arguments.empty() ? "(none)" : std::string(c.Arguments.back());
    if (c.Error.empty()) {
      ASSERT_TRUE(parsed) << shown;
      EXPECT_EQ(parsed.Value().HelpFile, "HELP.HLP");
      EXPECT_EQ(parsed.Value().StartContext, c.Context) << shown;
    } else {
      ASSERT_FALSE(parsed) << shown;
      EXPECT_EQ(parsed.Error().Code, StatusCode::kUsage);
      EXPECT_EQ(parsed.Error().Message, c.Error);
    }
  }
}

// The result is a position among the records, not a context number: 500 gives 0, and 900, the
// second number of the third record, gives 2. Without a number the first record is taken, although
// 7 is the lowest number.
TEST(ViewerStartTest, TheStartTopicIsTheOneNamedOrTheFirstRecord) {
  std::vector<DocumentTopic> topics;
  topics.push_back({{500}, TopicBuilder().Wrapped("Late number").Build()});
  topics.push_back({{}, TopicBuilder().Wrapped("No number").Build()});
  topics.push_back({{7, 900}, TopicBuilder().Wrapped("Early number").Build()});
  HelpDocument document = MakeDocument(std::move(topics));
  EXPECT_EQ(ChooseStartTopic(document, std::nullopt).Value(), 0u);
  EXPECT_EQ(ChooseStartTopic(document, 500).Value(), 0u);
  EXPECT_EQ(ChooseStartTopic(document, 900).Value(), 2u);
  EXPECT_EQ(ChooseStartTopic(document, 8).Error().Message, "No topic has the context number 8.");

  // A first record without a context number is still where the file starts.
  std::vector<DocumentTopic> unnamed;
  unnamed.push_back({{}, TopicBuilder().Wrapped("No number").Build()});
  unnamed.push_back({{3}, TopicBuilder().Wrapped("Numbered").Build()});
  EXPECT_EQ(ChooseStartTopic(MakeDocument(std::move(unnamed)), {}).Value(), 0u);
  // With no records there is no position 0 to fall back on, so the result is an error.
  EXPECT_EQ(ChooseStartTopic(MakeDocument({}), {}).Error().Message,
            "The help file holds no topic.");
}

}  // namespace
}  // namespace kolt
