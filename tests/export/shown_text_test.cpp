// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/shown_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kolt {
namespace {

TEST(ShownTextTest, SearchWordsAreEachWordOnceInLowerCaseAndByteOrder) {
  struct Case {
    std::string Text;
    std::string Words;
  };
  const Case cases[] = {
      {"", ""},
      {" \r\t ", ""},
      {"Beta alpha BETA beta", "alpha beta"},
      {"x1,y2;x1\rZ", "x1 y2 z"},
      {"caf\xC3\xA9 CAF\xC3\x89", "caf\xC3\xA9"},  // UTF-8, and its capital lowered
      {"na\x8Bve", "na\xC3\xAFve"},                // code page 437's i with diaeresis
      {"one\xFFtwo", "one two"},                   // the blank inside a cross-reference
      {"b a\xE2\x86\x92"
       "c",
       "a b c"},  // an arrow is no letter
      {"tail", "tail"},
      // Letters that take more bytes in UTF-8 than in code page 437, then
      // more words: the words are longer than the text.
      {std::string(40, '\x82') + " " + std::string(30, 'Z') + " \x82\x82",
       std::string(30, 'z') + " \xC3\xA9\xC3\xA9 " +
           [] {
             std::string e;
             for (int i = 0; i < 40; ++i) e += "\xC3\xA9";
             return e;
           }()},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchWords(c.Text), c.Words) << c.Text;
}

TEST(ShownTextTest, SearchWordsOfALongTextAreTheDistinctOnesSorted) {
  // Enough words, many alike, that any two could meet in the table.
  std::string text;
  std::set<std::string> expected;
  for (int i = 0; i < 5000; ++i) {
    std::string word = "w" + std::to_string((i * 7919) % 1361);
    text += word + (i % 3 == 0 ? "\r" : " ");
    expected.insert(word);
  }
  std::string joined;
  for (const std::string& word : expected) joined += (joined.empty() ? "" : " ") + word;
  EXPECT_EQ(SearchWords(text), joined);
}

TEST(ShownTextTest, HtmlTextEscapesWhatHtmlNeedsBetweenPlainRuns) {
  struct Case {
    std::string Bytes;
    bool Preformatted;
    std::string Html;
  };
  const Case cases[] = {
      {"plain text", false, "plain text"},
      {"a<b>&\"c\"", false, "a&lt;b&gt;&amp;&quot;c&quot;"},
      {"one\rtwo\tthree", false, "one<br>two three"},
      {"one\rtwo\tthree", true, "one\ntwo\tthree"},
      {"x\xFFy", false, "x&nbsp;y"},
      {"\xC3\xA9t\xC3\xA9", false, "\xC3\xA9t\xC3\xA9"},  // UTF-8 beside plain bytes
      {"\xC3"
       "a",
       false,
       "\xE2\x94\x9C"
       "a"},  // a lead byte cut short by a plain byte
      {"\x82"
       "b",
       false,
       "\xC3\xA9"
       "b"},  // code page 437
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlText(c.Bytes, c.Preformatted), c.Html) << c.Bytes;
}

}  // namespace
}  // namespace kolt
