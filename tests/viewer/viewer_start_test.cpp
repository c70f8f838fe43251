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

TEST(ViewerStartTest, CommandLines) {
  const std::string badNumber =
      "kolt-view: the context number must be a decimal number from 0 to 65535, not ";
  struct Case {
    std::vector<std::string_view> arguments;
    std::string error;  // empty: accepted
    std::optional<std::uint16_t> context;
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
    auto parsed = ParseViewerArguments(c.arguments);
    std::string shown = c.arguments.empty() ? "(none)" : std::string(c.arguments.back());
    if (c.error.empty()) {
      ASSERT_TRUE(std::holds_alternative<ViewerArguments>(parsed)) << shown;
      EXPECT_EQ(std::get<ViewerArguments>(parsed).HelpFile, "HELP.HLP");
      EXPECT_EQ(std::get<ViewerArguments>(parsed).StartContext, c.context) << shown;
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << shown;
      EXPECT_EQ(std::get<std::string>(parsed), c.error);
    }
  }
}

TEST(ViewerStartTest, TheStartTopicIsTheOneNamedOrTheFirstRecord) {
  std::vector<DocumentTopic> topics;
  topics.push_back({{500}, TopicBuilder().Wrapped("Late number").Build()});
  topics.push_back({{}, TopicBuilder().Wrapped("No number").Build()});
  topics.push_back({{7, 900}, TopicBuilder().Wrapped("Early number").Build()});
  HelpDocument document = MakeDocument(std::move(topics));
  EXPECT_EQ(std::get<std::size_t>(ChooseStartTopic(document, std::nullopt)), 0u);
  EXPECT_EQ(std::get<std::size_t>(ChooseStartTopic(document, 500)), 0u);
  EXPECT_EQ(std::get<std::size_t>(ChooseStartTopic(document, 900)), 2u);
  EXPECT_EQ(std::get<std::string>(ChooseStartTopic(document, 8)),
            "No topic has the context number 8.");

  // A first record without a context number is still where the file starts.
  std::vector<DocumentTopic> unnamed;
  unnamed.push_back({{}, TopicBuilder().Wrapped("No number").Build()});
  unnamed.push_back({{3}, TopicBuilder().Wrapped("Numbered").Build()});
  EXPECT_EQ(std::get<std::size_t>(ChooseStartTopic(MakeDocument(std::move(unnamed)), {})), 0u);
  EXPECT_EQ(std::get<std::string>(ChooseStartTopic(MakeDocument({}), {})),
            "The help file holds no topic.");
}

}  // namespace
}  // namespace kolt
