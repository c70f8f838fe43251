// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/topic_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "helpformat/help_format_testing.h"

namespace kolt {
namespace {

using testing::Paragraph;

std::unique_ptr<CompiledTopic> TopicOf(const std::vector<std::string>& texts) {
  auto topic = std::make_unique<CompiledTopic>();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    topic->AppendParagraph(Paragraph(i % 2 == 0, texts[i]));
  }
  topic->SetCrossRefCount(1);
  topic->AssignCrossRef(1, CrossRefEntry{7, 2, 3});
  return topic;
}

// The view of a record shows its own bytes: each paragraph a part of the
// text, in order, whatever became of the record it was copied or moved from.
void ExpectViewOfItsOwn(const TopicRecord& record, const std::vector<std::string>& texts) {
  TopicView view = record.View();
  ASSERT_EQ(view.Paragraphs.size(), texts.size());
  std::string text;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(view.Paragraphs[i].Text, texts[i]);
    EXPECT_EQ(view.Paragraphs[i].Text.data(), view.Text.data() + text.size()) << i;
    text += texts[i];
  }
  EXPECT_EQ(view.Text, text);
  ASSERT_EQ(view.CrossRefs.size(), 1u);
  EXPECT_EQ(view.CrossRefs[0], (CrossRefEntry{7, 2, 3}));
}

TEST(TopicRecordTest, ItsViewFollowsItWhenCopiedOrMoved) {
  // Short texts stay inside a string's own object when it moves.
  const std::vector<std::vector<std::string>> cases = {
      {"ab", "c\r"}, {std::string(300, 'x'), "y "}, {"", "z"}};
  for (const std::vector<std::string>& texts : cases) {
    TopicRecord original(*TopicOf(texts));
    ExpectViewOfItsOwn(original, texts);
    TopicRecord copied(original);
    ExpectViewOfItsOwn(copied, texts);
    TopicRecord moved(std::move(copied));
    ExpectViewOfItsOwn(moved, texts);
    TopicRecord assigned;
    assigned = std::move(moved);
    ExpectViewOfItsOwn(assigned, texts);
    TopicRecord copyAssigned;
    copyAssigned = assigned;
    ExpectViewOfItsOwn(copyAssigned, texts);
    EXPECT_EQ(original.View().Paragraphs[0].IsWrapped, true);
  }
}

}  // namespace
}  // namespace kolt
