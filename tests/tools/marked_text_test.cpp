// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// How cross-references are drawn into a topic's readable text, where their
// edges meet paragraph ends, UTF-8 characters and each other.

#include "dump/marked_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolt {
namespace {

// One row of the table: the paragraphs are appended in order, the entries become cross-references
// numbered from 1, and Expected must match the rendering string for string, one per paragraph.
struct MarkCase {
  const char* What;
  std::vector<std::string> Paragraphs;
  std::vector<CrossRefEntry> Entries;
  std::vector<std::string> Expected;
};

// One topic record at 12 that context number 3 leads to.
struct SurveyedCase {
  // Kept together because rendering needs both: the survey says where a number leads, the topic
  // holds the text and its marks.
  HelpFileSurvey Survey;
  std::unique_ptr<CompiledTopic> Topic;
};

SurveyedCase SurveyOf(const MarkCase& c) {
  auto topic = std::make_unique<CompiledTopic>();
  for (const std::string& text : c.Paragraphs) topic->AppendParagraph(TextParagraph{true, text});
  // The count is set before entries are assigned, and the numbers passed to AssignCrossRef start
  // at 1, hence i + 1.
  topic->SetCrossRefCount(static_cast<std::int16_t>(c.Entries.size()));
  for (std::size_t i = 0; i < c.Entries.size(); ++i) {
    topic->AssignCrossRef(static_cast<std::int16_t>(i + 1), c.Entries[i]);
  }
  HelpFileSurvey survey;
  // Slot and record position both say 12, so 3 resolves. No slot holds 7, which draws as
  // unresolved.
  survey.Slots.push_back({3, 12, 0});
  survey.RecordPositions.push_back(12);
  return {std::move(survey), std::move(topic)};
}

// An entry is number, start and length. Starts count bytes from 1 through the joined paragraphs,
// and a paragraph end takes no position: in "ab", "cd" the entry {3, 2, 2} covers b and c. A mark
// that splits a character leaves its bytes escaped.
const MarkCase kCases[] = {
    {"a mark across a paragraph end", {"ab", "cd"}, {{3, 2, 2}}, {"a[b", "c](#3)d"}},
    {"a mark that ends with its paragraph", {"ab", "cd"}, {{3, 1, 2}}, {"[ab](#3)", "cd"}},
    {"a mark that starts a paragraph", {"ab", "cd"}, {{3, 3, 2}}, {"ab", "[cd](#3)"}},
    {"an empty mark between paragraphs", {"ab", "cd"}, {{3, 3, 0}}, {"ab", "[](#3)cd"}},
    {"an empty mark before a mark", {"abc"}, {{3, 2, 0}, {3, 2, 1}}, {"a[](#3)[b](#3)c"}},
    {"a mark inside a mark", {"abcd"}, {{3, 1, 4}, {3, 2, 2}}, {"[a[bc](#3)d](#3)"}},
    {"marks outside the text", {"ab"}, {{3, 0, 1}, {3, 3, 0}, {3, 2, 2}}, {"ab"}},
    {"a number not in the index", {"ab"}, {{7, 1, 1}}, {"[a](#7: unresolved)b"}},
    {"the placeholder", {"ab"}, {{0xFFFF, 2, 1}}, {"a[b](unresolved)"}},
    {"a UTF-8 character", {"\xC3\xA9x"}, {{3, 1, 2}}, {"[\xC3\xA9](#3)x"}},
    {"a mark inside a UTF-8 character", {"\xC3\xA9x"}, {{3, 2, 2}}, {"\\xC3[\\xA9x](#3)"}},
    {"a UTF-8 character split by a paragraph end",
     {"\xE2\x82", "\xAC"},
     {},
     {"\\xE2\\x82", "\\xAC"}},
    {"line ends, shown blanks, brackets", {"a\rb\xFF[c]\\"}, {}, {"a\nb \\[c\\]\\\\"}},
    {"control bytes and bytes that are no UTF-8",
     {"\t\x1B\x7F\x80\xC0\xAF\xF5"},
     {},
     {"\\x09\\x1B\\x7F\\x80\\xC0\\xAF\\xF5"}},
};

TEST(MarkedTextTest, DrawsMarksAndEscapesBytes) {
  for (const MarkCase& c : kCases) {
    SCOPED_TRACE(c.What);
    SurveyedCase surveyed = SurveyOf(c);
    TopicRecord record(*surveyed.Topic);
    EXPECT_EQ(RenderMarkedParagraphs(surveyed.Survey, record.View()), c.Expected);
  }
}

}  // namespace
}  // namespace kolt
