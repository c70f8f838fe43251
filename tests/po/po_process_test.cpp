// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-po as a translator and a maintainer run it, with GNU gettext's own
// tools in the cycle: the template msgfmt accepts, msginit and msgen make a
// catalogue, translate gives back a source that kolt compiles into the same
// help file; check and translate catch what would break the help file.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "po/po_test_support.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ContextIndex;
using testing::FileExists;
using testing::HasGettext;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::RunKolt;
using testing::RunPo;
using testing::RunTool;
using testing::TempDir;
using testing::WriteFileBytes;

const char kSource[] =
    ".topic Contents=1\r\n"
    "Welcome to the {editor:Editing}. It edits text.\r\n"
    "\r\n"
    ";. The list of keys, as the keyboard shows them.\r\n"
    "  F1    Help\r\n"
    "  Esc   Leave\r\n"
    ".topic Editing, Edit\r\n"
    "Type to insert text; see {Contents}.\r\n"
    "Welcome to the {editor:Editing}. It edits text.\r\n"
    "\r\n"
    "Back to {Contents}.\r\n";

// Compiles the source in the directory as SOURCE.TXT and gives the help file.
std::string Compile(const TempDir& dir, const std::string& source) {
  // The name is fixed, so each call overwrites compile.hlp from the call before. A test that needs
  // two results must take what it wants from the first before it compiles again. The exit code is
  // checked with EXPECT because ASSERT cannot be used in a function that returns a value.
  WriteFileBytes(dir / "compile.txt", source);
  ProcessResult kolt = RunKolt(dir.path(), {"compile"});
  EXPECT_EQ(kolt.ExitCode, 0) << kolt.StandardOutput;
  return ReadFileBytes(dir / "compile.hlp");
}

TEST(PoProcessTest, TheTemplateHoldsOneEntryPerParagraphAndMsgfmtAcceptsIt) {
  if (!HasGettext()) GTEST_SKIP() << "GNU gettext is not installed";
  TempDir dir;
  WriteFileBytes(dir / "help.txt", kSource);
  ProcessResult extract = RunPo({"extract", "help.txt", "-o", "help.pot"}, dir.path());
  ASSERT_EQ(extract.ExitCode, 0) << extract.StandardError;
  const std::string pot = ReadFileBytes(dir / "help.pot");
  const std::string expectedEntries =
      "\n\n"
      "#: help.txt:2\n"
      "msgctxt \"Contents\"\n"
      "msgid \"Welcome to the {editor:Editing}. It edits text.\"\n"
      "msgstr \"\"\n"
      "\n"
      "#. The list of keys, as the keyboard shows them.\n"
      "#: help.txt:5\n"
      "#, no-wrap\n"
      "msgctxt \"Contents\"\n"
      "msgid \"\"\n"
      "\"  F1    Help\\n\"\n"
      "\"  Esc   Leave\"\n"
      "msgstr \"\"\n"
      "\n"
      "#: help.txt:8\n"
      "msgctxt \"Editing\"\n"
      "msgid \"\"\n"
      "\"Type to insert text; see {Contents}. Welcome to the {editor:Editing}. It \"\n"
      "\"edits text.\"\n"
      "msgstr \"\"\n"
      "\n"
      "#: help.txt:11\n"
      "msgctxt \"Editing\"\n"
      "msgid \"Back to {Contents}.\"\n"
      "msgstr \"\"\n";
  ASSERT_GE(pot.size(), expectedEntries.size());
  // The comparison starts at the first blank line followed by a reference, which leaves the header
  // entry out of it.
  EXPECT_EQ(pot.substr(pot.find("\n\n#:")), expectedEntries);
  ProcessResult msgfmt =
      RunTool(KOLT_MSGFMT, {"--check", "-o", "/dev/null", "help.pot"}, dir.path());
  EXPECT_EQ(msgfmt.ExitCode, 0) << msgfmt.StandardError;
  // Standard output when no file is named.
  EXPECT_EQ(RunPo({"extract", "help.txt"}, dir.path()).StandardOutput, pot);
}

// Template, msginit, msgen, translate: the help file is the original's, byte
// for byte, for each source.
TEST(PoProcessTest, ExtractMsginitMsgenTranslateGivesBackTheSameHelpFile) {
  if (!HasGettext()) GTEST_SKIP() << "GNU gettext is not installed";
  // Real sources stand beside the small ones, because the cycle must hold for whole documents as
  // well as for the constructs picked out here.
  const std::vector<std::string> sources = {
      kSource, ReadFileBytes(std::string(KOLT_SOURCE_ROOT) + "/examples/inkpad.txt"),
      ReadFileBytes(std::string(KOLT_SOURCE_ROOT) + "/examples/kolt-guide.txt"),
      // LF line ends, tabs, a long line cut by the reader, a doubled brace.
      ".topic A\n\tTabbed {{ text {B}\n" + std::string(300, 'w') + "\n.topic B\n  x\n"};
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.substr(0, 40));
    TempDir dir;
    WriteFileBytes(dir / "help.txt", source);
    ASSERT_EQ(RunPo({"extract", "help.txt", "-o", "help.pot"}, dir.path()).ExitCode, 0);
    ProcessResult init = RunTool(
        KOLT_MSGINIT, {"--no-translator", "-l", "de_DE.UTF-8", "-i", "help.pot", "-o", "de.po"},
        dir.path());
    ASSERT_EQ(init.ExitCode, 0) << init.StandardError;
    // msgen copies each msgid into its empty msgstr, so the catalogue now "translates" each
    // message into itself. Any difference in the help file then comes from extracting, filling or
    // writing.
    ASSERT_EQ(RunTool(KOLT_MSGEN, {"de.po", "-o", "de.po"}, dir.path()).ExitCode, 0);
    ProcessResult translate = RunPo({"translate", "help.txt", "de.po"}, dir.path());
    ASSERT_EQ(translate.ExitCode, 0) << translate.StandardError;
    ASSERT_TRUE(FileExists(dir / "help.de.txt"));
    // Compiled bytes are compared rather than the sources, since a break may move inside a wrapped
    // paragraph without changing what the reader of the help file gets. Both sides are compiled
    // under the same file name, and each call returns its bytes before the next overwrites the
    // file.
    EXPECT_EQ(Compile(dir, ReadFileBytes(dir / "help.de.txt")), Compile(dir, source));
  }
}

TEST(PoProcessTest, ATranslationIsRefilledToTheOriginalsWidthAndKeepsEveryNumber) {
  if (!HasGettext()) GTEST_SKIP() << "GNU gettext is not installed";
  TempDir dir;
  WriteFileBytes(dir / "help.txt", kSource);
  ASSERT_EQ(RunPo({"extract", "help.txt", "-o", "help.pot"}, dir.path()).ExitCode, 0);
  std::string po = ReadFileBytes(dir / "help.pot");
  // Fills in the empty msgstr of one message. The search covers the msgid line and the empty
  // msgstr together, so it needs an id that the template writes on one line and that is not
  // translated yet. The ASSERT leaves just the lambda, not the test.
  auto translate = [&](const std::string& id, const std::string& text) {
    std::string at = "msgid \"" + id + "\"\nmsgstr \"\"";
    std::size_t place = po.find(at);
    ASSERT_NE(place, std::string::npos) << id;
    po.replace(place, at.size(), "msgid \"" + id + "\"\nmsgstr \"" + text + "\"");
  };
  translate("Back to {Contents}.",
            "Zur\\u00fcck zum {Inhalt:Contents}, der alle Themen dieser Hilfe auflistet.");
  po.replace(po.find("\\u00fc"), 6, "\xc3\xbc");
  WriteFileBytes(dir / "de.po", po);
  ProcessResult run = RunPo({"translate", "help.txt", "de.po", "-o", "out.txt"}, dir.path());
  ASSERT_EQ(run.ExitCode, 0) << run.StandardError;
  // The summary goes to standard error on success too. Its counts add up to the four paragraphs,
  // so the header entry is not among them.
  EXPECT_EQ(run.StandardError, "kolt-po: de.po: 1 translated message, 3 untranslated messages.\n");
  // Worked through at 19 bytes: the first line has 11, and the mark with its comma, 18 more, does
  // not fit behind it. "der alle Themen" has 15 and "dieser" would make it 22; "dieser Hilfe" has
  // 12 and "auflistet." would make it 23.
  std::string out = ReadFileBytes(dir / "out.txt");
  // The longest line of the original paragraph is 19 bytes.
  EXPECT_NE(
      out.find("\r\nZur\xc3\xbc"
               "ck zum\r\n{Inhalt:Contents},\r\nder alle Themen\r\ndieser Hilfe\r\nauflistet.\r\n"),
      std::string::npos)
      << out;
  Compile(dir, out);
  // Read before the next Compile call, which overwrites compile.hlp.
  std::vector<std::string> translated = ContextIndex(dir / "compile.hlp");
  Compile(dir, kSource);
  EXPECT_EQ(translated, ContextIndex(dir / "compile.hlp"));
  // One symbols header serves every language.
  WriteFileBytes(dir / "help.de.txt", out);
  ProcessResult germanSymbols = RunTool(KOLT_SYMBOLS_BINARY, {"help.de.txt"}, dir.path());
  ProcessResult symbols = RunTool(KOLT_SYMBOLS_BINARY, {"help.txt"}, dir.path());
  EXPECT_EQ(germanSymbols.ExitCode, 0);
  // Two empty outputs would compare equal and prove nothing. The lambda below also needs a line
  // end to cut at, as substr throws when find returns npos.
  EXPECT_FALSE(symbols.StandardOutput.empty());
  // The same but for the first line, which names the source.
  auto body = [](const std::string& header) { return header.substr(header.find('\n')); };
  EXPECT_EQ(body(germanSymbols.StandardOutput), body(symbols.StandardOutput));
}

// Each case puts one bad translation into a fresh template, then expects check to report it as
// text and as SARIF, and translate to refuse it.
TEST(PoProcessTest, CheckReportsEachTranslationThatWouldBreakTheHelpFile) {
  if (!HasGettext()) GTEST_SKIP() << "GNU gettext is not installed";
  struct Case {
    std::string Id;
    std::string Translation;
    std::string Finding;
    std::vector<std::string> Rules;  // as the SARIF log names them
  };
  // Marks are compared by the topic they lead to, not by their shown text, and without regard to
  // case: {Inhalt:CONTENTS} counts as the mark to Contents. {Edit} is another name of the topic
  // Editing, but this paragraph has no mark to it, so it is an added one. An unclosed mark gives
  // its own finding alone, without a second one for the mark that is then absent. The \r case is a
  // PO escape, which becomes a real carriage return when the catalogue is read.
  const Case cases[] = {
      {"Back to {Contents}.",
       "Zurueck.",
       "error: the translation has no mark to \"Contents\", which the original has",
       {"mark-removed"}},
      {"Back to {Contents}.",
       "Zu {Inhalt:Index}.",
       "error: the translation has no mark to \"Contents\", which the original has\n"
       "de.po:LINE: error: the translation has a mark to \"Index\", which the original has not",
       {"mark-removed", "mark-added"}},
      {"Back to {Contents}.",
       "Zu {Inhalt:CONTENTS} und {Edit}.",
       "error: the translation has a mark to \"Edit\", which the original has not",
       {"mark-added"}},
      {"Back to {Contents}.",
       "Zu {Contents und so.",
       "error: a '{' opens a mark that no '}' closes on its line (write '{{' for a brace)",
       {"unclosed-mark"}},
      {"Back to {Contents}.",
       "Zu {Contents}\\r.topic X",
       "error: the translation holds a carriage return, which ends a source line",
       {"line-break"}},
      {"Back to {Contents}.",
       ".topic {Contents}",
       "error: the translation starts with '.', which would make a header",
       {"header-or-comment"}},
      {"Back to {Contents}.",
       "; {Contents}",
       "error: the translation starts with ';', which would make a comment",
       {"header-or-comment"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Translation);
    TempDir dir;
    WriteFileBytes(dir / "help.txt", kSource);
    ASSERT_EQ(RunPo({"extract", "help.txt", "-o", "de.po"}, dir.path()).ExitCode, 0);
    std::string po = ReadFileBytes(dir / "de.po");
    std::string at = "msgid \"" + c.Id + "\"\nmsgstr \"\"";
    std::size_t place = po.find(at);
    ASSERT_NE(place, std::string::npos);
    po.replace(place, at.size(), "msgid \"" + c.Id + "\"\nmsgstr \"" + c.Translation + "\"");
    WriteFileBytes(dir / "de.po", po);
    int line = 1;
    // Line ends before the msgid give its line, counted from 1. The msgstr stands one below, hence
    // the + 1 in the expected text. The replacement begins at this place, so the lines above it
    // have not moved.
    for (std::size_t i = 0; i < place; ++i) line += po[i] == '\n';
    ProcessResult check = RunPo({"check", "help.txt", "de.po"}, dir.path());
    EXPECT_EQ(check.ExitCode, 1);
    std::string expected = "de.po:" + std::to_string(line + 1) + ": " + c.Finding + "\n";
    // A case with two findings spells the file name itself for the second one and leaves LINE for
    // the number, which is known once the template has been written. The digits put in cannot
    // match again, so the loop ends.
    for (std::size_t mark = expected.find("LINE"); mark != std::string::npos;
         mark = expected.find("LINE")) {
      expected.replace(mark, 4, std::to_string(line + 1));
    }
    EXPECT_EQ(check.StandardOutput, expected);
    // The SARIF log: one result a finding, each with its rule and line.
    ProcessResult sarif = RunPo({"check", "help.txt", "de.po", "--format", "sarif"}, dir.path());
    EXPECT_EQ(sarif.ExitCode, 1);
    // Cutting at "results" keeps rule names that stand earlier in the log from being counted as
    // findings.
    std::string results = sarif.StandardOutput.substr(sarif.StandardOutput.find("\"results\""));
    std::size_t from = 0;
    for (const std::string& rule : c.Rules) {
      from = results.find("\"ruleId\": \"" + rule + "\"", from);
      ASSERT_NE(from, std::string::npos) << rule << " in " << sarif.StandardOutput;
      EXPECT_NE(results.find("\"startLine\": " + std::to_string(line + 1), from),
                std::string::npos);
      // Steps off the match, so that the next search finds a later result even when the rule is
      // the same. The rules must therefore come in the order of the case, and the check after the
      // loop finds no result beyond them.
      ++from;
    }
    EXPECT_EQ(results.find("\"ruleId\"", from), std::string::npos) << sarif.StandardOutput;
    EXPECT_NE(sarif.StandardOutput.find("\"uri\": \"de.po\""), std::string::npos);
    ProcessResult translate = RunPo({"translate", "help.txt", "de.po"}, dir.path());
    EXPECT_EQ(translate.ExitCode, 1);
    // translate runs the same checks and leaves no file behind when one of them fails.
    EXPECT_FALSE(FileExists(dir / "help.de.txt"));
  }
}

// Needs none of the gettext tools, since the template itself serves as the catalogue; so there is
// no skip here.
TEST(PoProcessTest, AnUnwrappedTranslationKeepsItsLinesIndentedAndWithinTheLimit) {
  TempDir dir;
  WriteFileBytes(dir / "help.txt", kSource);
  ASSERT_EQ(RunPo({"extract", "help.txt", "-o", "de.po"}, dir.path()).ExitCode, 0);
  std::string po = ReadFileBytes(dir / "de.po");
  std::string at = "\"  Esc   Leave\"\nmsgstr \"\"";
  std::size_t place = po.find(at);
  ASSERT_NE(place, std::string::npos);
  // Three lines, of which the first is good. The second has no leading blank, and the third has 2
  // + 260 = 262 bytes against a limit of 253.
  po.replace(place, at.size(),
             "\"  Esc   Leave\"\nmsgstr \"  F1    Hilfe\\nEsc verlassen\\n  " +
                 std::string(260, 'x') + "\"");
  WriteFileBytes(dir / "de.po", po);
  ProcessResult check = RunPo({"check", "help.txt", "de.po", "--format=json"}, dir.path());
  EXPECT_EQ(check.ExitCode, 1);
  int line = 1;
  for (std::size_t i = 0; i < place; ++i) line += po[i] == '\n';
  // The place found is the last line of the msgid, so the msgstr is again one below. Both findings
  // carry that line; which line of the translation is meant stands in the message.
  const std::string where = std::to_string(line + 1);
  // The faulty translation still counts as translated: the counts tell how much of the catalogue
  // is filled in, not whether it passes.
  EXPECT_EQ(
      check.StandardOutput,
      "{\"po\": \"de.po\", \"source\": \"help.txt\", \"findings\": [{\"line\": " + where +
          ", \"id\": \"no-leading-blank\", \"severity\": \"error\", \"message\": \"line 2 of the "
          "translation does not "
          "start with a blank, so it would not stay in this unwrapped paragraph\"}, "
          "{\"line\": " +
          where +
          ", \"id\": \"line-too-long\", \"severity\": \"error\", \"message\": \"line 3 of the "
          "translation has 262 "
          "bytes; a line holds 253\"}], \"translated\": 1, \"fuzzy\": 0, \"untranslated\": 3}\n");
}

TEST(PoProcessTest, FuzzyAndUntranslatedEntriesFallBackAndKeepCountsThem) {
  if (!HasGettext()) GTEST_SKIP() << "GNU gettext is not installed";
  TempDir dir;
  WriteFileBytes(dir / "help.txt", kSource);
  ASSERT_EQ(RunPo({"extract", "help.txt", "-o", "de.po"}, dir.path()).ExitCode, 0);
  std::string po = ReadFileBytes(dir / "de.po");
  std::string at = "msgid \"Back to {Contents}.\"\nmsgstr \"\"";
  po.replace(po.find(at), at.size(), "msgid \"Back to {Contents}.\"\nmsgstr \"Zum {Contents}.\"");
  at = "#: help.txt:2\n";
  // The flag line goes directly below the reference of the first message, inside its entry. The
  // msgstr is filled in next, because msgfmt counts a fuzzy entry as such when it has a
  // translation.
  po.replace(po.find(at), at.size(), at + "#, fuzzy\n");
  at = "msgid \"Welcome to the {editor:Editing}. It edits text.\"\nmsgstr \"\"";
  po.replace(
      po.find(at), at.size(),
      "msgid \"Welcome to the {editor:Editing}. It edits text.\"\nmsgstr \"Hallo {Editing}.\"");
  WriteFileBytes(dir / "de.po", po);
  ProcessResult msgfmt =
      RunTool(KOLT_MSGFMT, {"--statistics", "-o", "/dev/null", "de.po"}, dir.path());
  ProcessResult run = RunPo({"translate", "help.txt", "de.po", "--keep", "50"}, dir.path());
  // One of four messages is translated, which is 25 percent. The fuzzy one does not count towards
  // --keep, so 50 is refused, while 25 further down is met exactly and passes.
  ASSERT_EQ(run.ExitCode, 1);
  // The same counts as msgfmt's.
  EXPECT_NE(msgfmt.StandardError.find(
                "1 translated message, 1 fuzzy translation, 2 untranslated messages."),
            std::string::npos)
      << msgfmt.StandardError;
  EXPECT_EQ(run.StandardError,
            "kolt-po: de.po: 1 translated message, 1 fuzzy translation, 2 untranslated messages.\n"
            "kolt-po: de.po: fewer messages are translated than --keep asks; nothing written\n");
  EXPECT_FALSE(FileExists(dir / "help.de.txt"));
  ASSERT_EQ(RunPo({"translate", "help.txt", "de.po", "--keep=25"}, dir.path()).ExitCode, 0);
  std::string out = ReadFileBytes(dir / "help.de.txt");
  // The fuzzy paragraph keeps its original, in both topics.
  EXPECT_NE(out.find("Welcome to the {editor:Editing}. It edits text.\r\n\r\n;."),
            std::string::npos);
  // The finished translation is used although other messages fall back to their originals.
  EXPECT_NE(out.find("\r\nZum {Contents}.\r\n"), std::string::npos);
}

// A source in a one-byte encoding: "café" and "£" in the bytes of each.
struct EncodedSource {
  std::string Name;  // as --source-encoding takes it; empty: none given
  std::string Source;
  std::string Note;  // on standard error
};

std::string Cp437Source() {
  // The two special bytes stand in a wrapped paragraph, a comment, an unwrapped paragraph and the
  // shown text of a mark, so each way through the program meets one. The literal is split before
  // the "2" because a hexadecimal escape takes in all the hex digits that follow it.
  return ".topic Cafe=1\r\n"
         "The caf\x82 is open; see {the menu:Menu}.\r\n"
         "\r\n"
         ";. Prices in \x9c.\r\n"
         "  Tea      \x9c"
         "2\r\n"
         ".topic Menu\r\n"
         "Back to the {caf\x82:Cafe}.\r\n";
}

TEST(PoProcessTest, ASourceInAOneByteEncodingGoesThroughTheGettextCycleInUtf8) {
  if (!HasGettext()) GTEST_SKIP() << "GNU gettext is not installed";
  std::string latin1 = Cp437Source();
  // Swaps the code page 437 bytes of "é" and "£" for their Latin-1 ones. Each is one byte in both
  // encodings, so the lengths stay the same.
  for (auto [from, to] : {std::pair{'\x82', '\xe9'}, std::pair{'\x9c', '\xa3'}}) {
    std::replace(latin1.begin(), latin1.end(), from, to);
  }
  // With no encoding named, bytes that are not UTF-8 are read as code page 437 and a note says so.
  // When the encoding is named, extract prints nothing.
  const EncodedSource sources[] = {
      {"cp437", Cp437Source(), ""},
      {"latin1", latin1, ""},
      {"", Cp437Source(),
       "kolt-po: help.txt: not UTF-8: the byte 0x82 on line 2 is not part of a UTF-8 character "
       "(name the file's encoding with --source-encoding latin1 or cp437); read as code page "
       "437\n"},
  };
  for (const EncodedSource& source : sources) {
    SCOPED_TRACE(source.Name);
    TempDir dir;
    WriteFileBytes(dir / "help.txt", source.Source);
    std::vector<std::string> encoding;
    if (!source.Name.empty()) encoding = {"--source-encoding", source.Name};
    // Both kolt-po commands read the source afresh, so both must be given the same encoding. With
    // a different one, the message texts would no longer match those in the catalogue.
    auto po = [&](std::vector<std::string> arguments) {
      arguments.insert(arguments.end(), encoding.begin(), encoding.end());
      return RunPo(arguments, dir.path());
    };
    ProcessResult extract = po({"extract", "help.txt", "-o", "help.pot"});
    ASSERT_EQ(extract.ExitCode, 0) << extract.StandardError;
    EXPECT_EQ(extract.StandardError, source.Note);
    const std::string pot = ReadFileBytes(dir / "help.pot");
    // The template is UTF-8 whatever the source was, so these expectations hold for all three
    // cases: "£" is C2 A3 and "é" is C3 A9.
    EXPECT_NE(pot.find("#. Prices in \xc2\xa3.\n"), std::string::npos) << pot;
    EXPECT_NE(pot.find("msgctxt \"Cafe\"\n"
                       "msgid \"The caf\xc3\xa9 is open; see {the menu:Menu}.\"\n"),
              std::string::npos)
        << pot;
    ProcessResult msgfmt =
        RunTool(KOLT_MSGFMT, {"--check", "-o", "/dev/null", "help.pot"}, dir.path());
    EXPECT_EQ(msgfmt.ExitCode, 0) << msgfmt.StandardError;
    ProcessResult init = RunTool(
        KOLT_MSGINIT, {"--no-translator", "-l", "de_DE.UTF-8", "-i", "help.pot", "-o", "de.po"},
        dir.path());
    ASSERT_EQ(init.ExitCode, 0) << init.StandardError;
    // The catalogue was just made from this template, so the merge has no changed message to bring
    // in. It shows that the texts survive the tool.
    ProcessResult merge =
        RunTool(KOLT_MSGMERGE, {"--quiet", "--update", "de.po", "help.pot"}, dir.path());
    ASSERT_EQ(merge.ExitCode, 0) << merge.StandardError;
    ASSERT_EQ(RunTool(KOLT_MSGEN, {"de.po", "-o", "de.po"}, dir.path()).ExitCode, 0);
    ProcessResult translate = po({"translate", "help.txt", "de.po"});
    ASSERT_EQ(translate.ExitCode, 0) << translate.StandardError;
    // The originals go back into the source's own bytes.
    EXPECT_EQ(ReadFileBytes(dir / "help.de.txt"), source.Source);
  }
}

TEST(PoProcessTest, ATranslationGoesIntoTheSourcesEncodingOrIsRefusedWhereItCannot) {
  TempDir dir;
  WriteFileBytes(dir / "help.txt", Cp437Source());
  ASSERT_EQ(RunPo({"extract", "help.txt", "--source-encoding", "cp437", "-o", "de.po"}, dir.path())
                .ExitCode,
            0);
  std::string po = ReadFileBytes(dir / "de.po");
  const std::string at = "{the menu:Menu}.\"\nmsgstr \"\"";
  std::size_t place = po.find(at);
  ASSERT_NE(place, std::string::npos) << po;
  // The search began in the msgid line, behind its start, so the replacement must repeat that tail
  // to leave the id unchanged.
  po.replace(
      place, at.size(),
      "{the menu:Menu}.\"\nmsgstr \"Das Caf\xc3\xa9 hat offen; siehe {das Men\xc3\xbc:Menu}.\"");
  WriteFileBytes(dir / "de.po", po);
  ProcessResult translate =
      RunPo({"translate", "help.txt", "de.po", "--source-encoding", "cp437", "-o", "out.txt"},
            dir.path());
  ASSERT_EQ(translate.ExitCode, 0) << translate.StandardError;
  std::string out = ReadFileBytes(dir / "out.txt");
  // The original line has 38 bytes. The translation on one line would have 25 + 1 + 16 = 42, so
  // the mark moves to the next line whole, with its blank inside. "é" and "ü" are written as the
  // single bytes 82 and 81.
  EXPECT_NE(out.find("\r\nDas Caf\x82 hat offen; siehe\r\n{das Men\x81:Menu}.\r\n"),
            std::string::npos)
      << out;
  ProcessResult kolt = RunKolt(dir.path(), {"out.txt", "out.hlp"});
  EXPECT_EQ(kolt.ExitCode, 0) << kolt.StandardOutput;

  // The euro sign is not in code page 437.
  int line = 1;
  // The place still points into the msgid line, as the edits so far began there or after it.
  for (std::size_t i = 0; i < place; ++i) line += po[i] == '\n';
  // The new text begins with "5" and a blank, so the euro sign starts at byte 3, counted from 1,
  // as the message says.
  po.replace(po.find("Das Caf"), 3, "5 \xe2\x82\xac, das");
  WriteFileBytes(dir / "de.po", po);
  ProcessResult check =
      RunPo({"check", "help.txt", "de.po", "--source-encoding", "cp437"}, dir.path());
  EXPECT_EQ(check.ExitCode, 1);
  EXPECT_EQ(check.StandardOutput,
            "de.po:" + std::to_string(line + 1) +
                ": error: the translation has the character U+20AC at byte 3, which code page "
                "437, the source's encoding, cannot hold\n");
  EXPECT_EQ(
      RunPo({"translate", "help.txt", "de.po", "--source-encoding", "cp437"}, dir.path()).ExitCode,
      1);
  // The successful run above wrote to out.txt, so a file under the default name could come from
  // the refused run alone.
  EXPECT_FALSE(FileExists(dir / "help.de.txt"));

  // UTF-8 named for bytes that are not, and an encoding that is not known.
  ProcessResult utf8 = RunPo({"extract", "help.txt", "--source-encoding", "utf-8"}, dir.path());
  // A named encoding is binding: the message is the one of the fallback, but the run ends with 2
  // instead of going on in code page 437.
  EXPECT_EQ(utf8.ExitCode, 2);
  EXPECT_EQ(utf8.StandardError,
            "kolt-po: help.txt: not UTF-8: the byte 0x82 on line 2 is not part of a UTF-8 "
            "character (name the file's encoding with --source-encoding latin1 or cp437)\n");
  // Nothing of a template may reach standard output, where it could be piped on as if it were
  // complete.
  EXPECT_EQ(utf8.StandardOutput, "");
  ProcessResult unknown = RunPo({"extract", "help.txt", "--source-encoding", "ebcdic"}, dir.path());
  EXPECT_EQ(unknown.ExitCode, 2);
  EXPECT_NE(unknown.StandardError.find("unknown encoding 'ebcdic' (utf-8, latin1 or cp437)"),
            std::string::npos)
      << unknown.StandardError;
}

TEST(PoProcessTest, ACatalogueInLatin1IsReadAsTheSameInUtf8AndOtherCharsetsAreRefused) {
  if (!HasGettext()) GTEST_SKIP() << "GNU gettext is not installed";
  TempDir dir;
  WriteFileBytes(dir / "help.txt", kSource);
  ASSERT_EQ(RunPo({"extract", "help.txt", "-o", "de.po"}, dir.path()).ExitCode, 0);
  std::string po = ReadFileBytes(dir / "de.po");
  const std::string at = "msgid \"Back to {Contents}.\"\nmsgstr \"\"";
  std::size_t place = po.find(at);
  ASSERT_NE(place, std::string::npos);
  // The source is plain ASCII, so this letter is what makes the catalogue's bytes differ between
  // the charsets. The literal is split because the "c" after the escape would be read as a hex
  // digit.
  po.replace(place, at.size(),
             "msgid \"Back to {Contents}.\"\nmsgstr \"Zur\xc3\xbc"
             "ck zum {Inhalt:Contents}.\"");
  WriteFileBytes(dir / "de.po", po);
  ProcessResult utf8 = RunPo({"translate", "help.txt", "de.po", "-o", "utf8.txt"}, dir.path());
  ASSERT_EQ(utf8.ExitCode, 0) << utf8.StandardError;
  EXPECT_NE(ReadFileBytes(dir / "utf8.txt")
                .find("\r\nZur\xc3\xbc"
                      "ck zum\r\n{Inhalt:Contents}.\r\n"),
            std::string::npos);
  // gettext's msgconv writes the catalogue in Latin-1.
  ProcessResult conv =
      RunTool(KOLT_MSGCONV, {"--to-code=ISO-8859-1", "de.po", "-o", "latin1.po"}, dir.path());
  ASSERT_EQ(conv.ExitCode, 0) << conv.StandardError;
  // Makes sure that the conversion left the single byte FC. If the file were still UTF-8, the
  // comparison below would pass without testing Latin-1.
  ASSERT_NE(ReadFileBytes(dir / "latin1.po").find("Zur\xfc"), std::string::npos);
  ProcessResult latin1 =
      RunPo({"translate", "help.txt", "latin1.po", "-o", "latin1.txt"}, dir.path());
  ASSERT_EQ(latin1.ExitCode, 0) << latin1.StandardError;
  // The same result as from the UTF-8 catalogue, so the translation is converted on reading and
  // not copied byte for byte.
  EXPECT_EQ(ReadFileBytes(dir / "latin1.txt"), ReadFileBytes(dir / "utf8.txt"));
  // msgconv succeeds, so the text itself fits into ISO-8859-2. The refusal below rests on the
  // declared charset, not on a character that cannot be read.
  ProcessResult other =
      RunTool(KOLT_MSGCONV, {"--to-code=ISO-8859-2", "de.po", "-o", "latin2.po"}, dir.path());
  ASSERT_EQ(other.ExitCode, 0) << other.StandardError;
  ProcessResult refused = RunPo({"check", "help.txt", "latin2.po"}, dir.path());
  EXPECT_EQ(refused.ExitCode, 2);
  EXPECT_EQ(refused.StandardError,
            "kolt-po: latin2.po: charset ISO-8859-2 is not read here: convert it with 'msgconv "
            "--to-code=UTF-8'\n");
}

TEST(PoProcessTest, APoFileOfAnotherSourceOrNoPoFileAtAllIsRefused) {
  TempDir dir;
  WriteFileBytes(dir / "help.txt", kSource);
  WriteFileBytes(dir / "other.po",
                 "msgctxt \"Intro\"\nmsgid \"Something else.\"\nmsgstr \"Etwas anderes.\"\n");
  ProcessResult other = RunPo({"translate", "help.txt", "other.po"}, dir.path());
  // Exit code 1 means that the files were read and the catalogue does not fit; the cases below,
  // where a file or the command line cannot be used, end with 2.
  EXPECT_EQ(other.ExitCode, 1);
  EXPECT_EQ(other.StandardError,
            "kolt-po: other.po: error: none of its 1 entries matches any of the 4 messages of "
            "the source: is it the translation of another source?\n"
            "kolt-po: other.po:2: warning: no topic is named \"Intro\"\n");
  WriteFileBytes(dir / "broken.po", "msgid \"a\"\nmsgstr \"b\n");
  ProcessResult broken = RunPo({"check", "help.txt", "broken.po"}, dir.path());
  EXPECT_EQ(broken.ExitCode, 2);
  // The position is that of the reader's own message, with the program's name put in front.
  EXPECT_EQ(broken.StandardError, "kolt-po: broken.po:2:10: a closing '\"'\n");
  ProcessResult missing = RunPo({"check", "help.txt", "missing.po"}, dir.path());
  EXPECT_EQ(missing.ExitCode, 2);
  EXPECT_EQ(missing.StandardError, "kolt-po: missing.po: No such file or directory\n");
  WriteFileBytes(dir / "bad.txt", ".topic A\r\nx {y\r\n");
  ProcessResult refused = RunPo({"extract", "bad.txt"}, dir.path());
  EXPECT_EQ(refused.ExitCode, 2);
  // A source that kolt could not compile is refused before any template is made from it, with the
  // line of the open mark.
  EXPECT_EQ(refused.StandardError,
            "kolt-po: bad.txt:2: Unterminated topic reference: closing '}' is missing.\n");
  ProcessResult wrong = RunPo({"translate", "help.txt"}, dir.path());
  EXPECT_EQ(wrong.ExitCode, 2);
  EXPECT_NE(wrong.StandardError.find("translate takes a source and a PO file"), std::string::npos);
}

}  // namespace
}  // namespace kolt
