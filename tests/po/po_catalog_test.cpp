// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The PO reader on what gettext's tools write, and its messages on what
// they would refuse.

#include "po/po_catalog.h"

#include <gtest/gtest.h>

#include <string>

namespace kolt {
namespace {

// One entry carries each kind of comment line together with strings split over several lines, so a
// single read shows which field each kind lands in.
TEST(PoCatalogTest, ReadsEntriesWithTheirCommentsFlagsAndContinuedStrings) {
  const std::string text =
      "# header comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "# a translator's note\n"
      "#. from the source\n"
      "#: a.txt:3 a.txt:9\n"
      "#, fuzzy, no-wrap\n"
      "#| msgid \"old\"\n"
      "msgctxt \"Intro\"\n"
      "msgid \"\"\n"
      "\"  one\\n\"\n"
      "\"  two\"\n"
      "msgstr \"  eins\\n\" \n"
      "  \"  zwei\"\n"
      "\n"
      "msgid \"tab\\there \\\"quoted\\\" \\\\ \\101\\x42\"\n"
      "msgstr \"\"\n"
      "\n"
      "#~ msgid \"gone\"\n"
      "#~ msgstr \"weg\"\n";
  Result<PoCatalog> read = ReadPoCatalog(text, "de.po");
  ASSERT_TRUE(read.Ok()) << read.Error().Message;
  const PoCatalog& catalog = read.Value();
  EXPECT_EQ(catalog.Charset, "UTF-8");
  // The header, the Intro entry and the tab entry make three. The obsolete pair behind "#~" adds
  // none.
  ASSERT_EQ(catalog.Entries.size(), 3u);
  EXPECT_TRUE(catalog.Entries[0].IsHeader());
  const PoEntry& first = catalog.Entries[1];
  EXPECT_TRUE(first.HasContext);
  EXPECT_EQ(first.Context, "Intro");
  EXPECT_EQ(first.Id, "  one\n  two");
  // Quoted pieces are joined with nothing between them, so the line break comes from the \n escape
  // alone. The blank after the first closing quote and the indent before the next string are
  // layout and must not reach the text.
  EXPECT_EQ(first.Translation, "  eins\n  zwei");
  EXPECT_TRUE(first.Fuzzy);
  EXPECT_TRUE(first.NoWrap);
  EXPECT_EQ(first.References, (std::vector<std::string>{"a.txt:3", "a.txt:9"}));
  EXPECT_EQ(first.ExtractedComments, std::vector<std::string>{"from the source"});
  EXPECT_EQ(first.TranslatorComments, std::vector<std::string>{"a translator's note"});
  EXPECT_EQ(first.Line, 12);
  EXPECT_EQ(first.TranslationLine, 15);
  const PoEntry& second = catalog.Entries[2];
  EXPECT_FALSE(second.HasContext);
  // Octal \101 is 65, an "A", and hexadecimal \x42 is 66, a "B".
  EXPECT_EQ(second.Id, "tab\there \"quoted\" \\ AB");
  EXPECT_TRUE(second.Translation.empty());
}

TEST(PoCatalogTest, PluralEntriesAreReadAndMarked) {
  Result<PoCatalog> read = ReadPoCatalog(
      "msgid \"file\"\nmsgid_plural \"files\"\nmsgstr[0] \"Datei\"\nmsgstr[1] \"Dateien\"\n",
      "p.po");
  ASSERT_TRUE(read.Ok()) << read.Error().Message;
  ASSERT_EQ(read.Value().Entries.size(), 1u);
  EXPECT_TRUE(read.Value().Entries[0].HasPlural);
}

TEST(PoCatalogTest, ASyntaxErrorNamesItsLineColumnAndWhatWasExpected) {
  struct Case {
    std::string Text;
    std::string Message;
  };
  // Columns count from 1 too. An unclosed string is reported one past its end: msgstr "b has 9
  // characters, so column 10. A bad escape is reported at its backslash, and an entry without
  // msgstr at its msgid line, not at the end of the file.
  const Case cases[] = {
      {"msgid \"a\"\nmsgstr \"b\n", "x.po:2:10: a closing '\"'"},
      {"msgid \"a\"\nmsgtxt \"b\"\n",
       "x.po:2:1: a keyword (msgctxt, msgid, msgid_plural, msgstr), a comment or a string"},
      {"\"lonely\"\n", "x.po:1:1: a string with no keyword before it"},
      {"msgid \"a\"\n", "x.po:1:1: \"msgstr\" after \"msgid\""},
      {"msgstr \"b\"\n", "x.po:1:1: \"msgid\" before \"msgstr\""},
      {"msgid \"a\\q\"\nmsgstr \"\"\n", "x.po:1:9: a valid escape sequence"},
      {"msgid a\nmsgstr \"\"\n", "x.po:1:7: a string in double quotes after \"msgid\""},
      {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"\"\n", "x.po:2:1: \"msgstr\" before another \"msgid\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Result<PoCatalog> read = ReadPoCatalog(c.Text, "x.po");
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.Error().Message, c.Message);
  }
}

TEST(PoCatalogTest, EscapingGivesBackTheSameText) {
  const std::string texts[] = {"plain", "tab\tand\nfeed", "quote \" and \\",
                               std::string("\x01\x1f\x7f", 3), "UTF-8 \xc3\xa4 stays"};
  for (const std::string& text : texts) {
    std::string back;
    std::size_t at = 0;
    ASSERT_TRUE(UnescapePoString(EscapePoString(text), back, at));
    EXPECT_EQ(back, text);
  }
  // A round trip alone would also pass with other spellings of the escapes, so the exact spelling
  // is compared here.
  EXPECT_EQ(EscapePoString("a\"b\\c\td\n"), "a\\\"b\\\\c\\td\\n");
}

}  // namespace
}  // namespace kolt
