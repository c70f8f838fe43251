// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/shown_text.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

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

// Random texts of words made of pieces whose lower case is known, between
// characters that end words: words of every length around the eight and
// sixteen bytes read at once, at every place in the text.
TEST(ShownTextTest, SearchWordsOfRandomTextsAreTheWordsTheyWereMadeOf) {
  struct Piece {
    std::string Bytes;
    std::string Lowered;
  };
  const std::vector<Piece> wordPieces = {{"a", "a"},
                                         {"q", "q"},
                                         {"z", "z"},
                                         {"Q", "q"},
                                         {"7", "7"},
                                         {"abcdefgh", "abcdefgh"},
                                         {"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopq"},
                                         {"\x82", "\xC3\xA9"},  // code page 437
                                         {"\xC3\x89", "\xC3\xA9"},
                                         {"\xE4\xB8\xAD", "\xE4\xB8\xAD"}};
  // '`' and '{' beside the lower-case letters.
  const std::vector<std::string> separators = {" ", "  ", "\r",   "\t",           ",",   ".",
                                               "`", "{",  "\xFF", "\xE2\x86\x92", "\x01"};
  std::mt19937 random(4242);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    std::set<std::string> words;
    std::size_t count = random() % 40;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0 || random() % 2 == 0) text += separators[random() % separators.size()];
      std::string word;
      for (std::size_t parts = 1 + random() % (round % 3 == 0 ? 30 : 4); parts > 0; --parts) {
        const Piece& piece = wordPieces[random() % (round % 2 == 0 ? 3 : wordPieces.size())];
        text += piece.Bytes;
        word += piece.Lowered;
      }
      words.insert(word);
    }
    if (random() % 2 == 0) text += separators[random() % separators.size()];
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
    ASSERT_EQ(SearchWords(text), joined) << "round " << round;
  }
}

// Each medium writes a character as it would alone, so a text cut between
// characters is written as its parts: what is found sixteen bytes at a
// time is what is found one byte at a time in a short piece.
TEST(ShownTextTest, EveryMediumWritesALongTextAsItsPiecesOneByOne) {
  const std::vector<std::string> pieces = {"a",
                                           "word",
                                           " ",
                                           std::string(15, 'b'),
                                           std::string(17, 'c'),
                                           "Caps",
                                           "1",
                                           "<",
                                           "&",
                                           "\"",
                                           "*",
                                           "_",
                                           "`",
                                           "{",
                                           "[",
                                           "\r",
                                           "\t",
                                           "\xFF",
                                           "\x82",
                                           "\xC3\xA9",
                                           "\x01",
                                           "\x7F"};
  std::mt19937 random(99);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> parts(random() % 30);
    for (std::string& part : parts) part = pieces[random() % pieces.size()];
    std::string whole;
    std::string html;
    std::string pre;
    std::string markdown;
    std::string plain;
    for (const std::string& part : parts) {
      whole += part;
      html += HtmlText(part, false);
      pre += HtmlText(part, true);
      markdown += MarkdownText(part);
      plain += PlainText(part);
    }
    SCOPED_TRACE(::testing::Message() << "round " << round);
    EXPECT_EQ(HtmlText(whole, false), html);
    EXPECT_EQ(HtmlText(whole, true), pre);
    EXPECT_EQ(MarkdownText(whole), markdown);
    EXPECT_EQ(PlainText(whole), plain);
  }
}

}  // namespace
}  // namespace kolt
