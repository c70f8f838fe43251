// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-check as a program: for each source of the table, the exact lines it
// prints (file, line, column, severity, text, identifier) and its exit code.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::RunProcess;
using testing::TempDir;

// One row of the table, filled by position. There is no member for standard error, because it has
// to stay empty in all rows, those with errors in the source included: diagnostics go to standard
// output.
struct CheckCase {
  const char* Name;
  std::string Source;
  // Added after the source name and --quiet; an empty list checks with the default settings.
  std::vector<std::string> Options;
  std::string Expected;  // standard output, with --quiet
  // 1 when the report holds an error, or a warning under --werror; 0 otherwise.
  int ExitCode;
};

std::string Repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// One topic name more than the help file's index holds, 20 to a header
// line, then a header whose names come after the full index.
std::string OverfullIndex() {
  std::string source;
  for (int first = 0; first < 16381; first += 20) {
    source += ".topic ";
    // The smaller bound cuts the last header short: with first at 16380 it is 16381 and not 16400,
    // so one name is written.
    for (int i = first; i < std::min(first + 20, 16381); ++i) {
      // Commas go between names and not after the last one, since a header ending in a comma is an
      // error of its own ("Expected topic definition") and would spoil the report.
      if (i > first) source += ",";
      source += "t" + std::to_string(i);
    }
    source += "\r\n";
  }
  // "Help" asks for number 3, which the expected report says t0 already has, although t0 gives no
  // number in the source. That shows numbers are still compared after the index is full.
  return source + ".topic Late, Help = 3\r\n";
}

// The source is written as s.txt and named without its extension, as kolt
// would find it.
ProcessResult Check(const TempDir& dir, const std::vector<std::string>& arguments) {
  ProcessOptions options;
  options.Program = KOLT_CHECK_BINARY;
  options.Arguments = arguments;
  // Running inside the directory lets the reports begin with the bare file name, so the expected
  // text can be fixed although the directory differs from run to run.
  options.WorkingDirectory = dir.path();
  return RunProcess(options);
}

// Places are line:column, both counted from 1, with columns in bytes unless --column-unit=utf-8 is
// given. In "See {the b:B} and {c}." the first mark opens at column 5 and is 9 bytes long, so the
// second opens at 19. With two characters of two bytes before a mark, as in the last two rows,
// byte column 7 is character column 5. Notes follow the diagnostic they belong to, and the note
// that kolt stops comes with the first error of a source, not with later ones.
const std::vector<CheckCase>& Cases() {
  // Some rows sit right on a limit. After 253 letters, X and Y are columns 254 and 255 and are
  // lost, and the rest starts with the blank at column 256, which is why it is called indented.
  // After 250 letters a mark opens at 251 and closes at 258, so the limit of 253 cuts it. Number
  // 65537 keeps its low 16 bits, 1, while 65281 fits and is kept. Sources that contain NUL bytes
  // are built with an explicit length, since a string made from a bare literal would end at the
  // first NUL.
  static const std::vector<CheckCase> kCases{
      {"undefined references at their marks",
       ".topic A\r\nSee {the b:B} and {c}.\r\n",
       {},
       "s.txt:2:5: warning: Topic referenced but not defined: \"B\" [undefined-reference]\n"
       "s.txt:2:19: warning: Topic referenced but not defined: \"c\" [undefined-reference]\n",
       0},
      {"a redefinition at the second definition",
       ".topic Intro\r\ntext\r\n.topic Other, intro\r\n",
       {},
       "s.txt:3:15: error: Redefinition of Intro [redefinition]\n"
       "s.txt:1:8: note: \"Intro\" is first defined here\n"
       "s.txt:3:15: note: kolt stops at this error\n",
       1},
      {"a name twice in one header",
       ".topic A, B, A\r\n",
       {},
       "s.txt:1:14: error: Redefinition of A [redefinition]\n"
       "s.txt:1:8: note: \"A\" is first defined here\n"
       "s.txt:1:14: note: kolt stops at this error\n",
       1},
      {"a number that is no number",
       ".topic A = 12ab\r\n",
       {},
       "s.txt:1:12: error: Expected numeric [expected-numeric]\n"
       "s.txt:1:12: note: kolt stops at this error\n",
       1},
      {"a number above 2147483647",
       ".topic A = 2147483648\r\n",
       {},
       "s.txt:1:12: error: Expected numeric [expected-numeric]\n"
       "s.txt:1:12: note: kolt stops at this error\n",
       1},
      {"a misspelt keyword",
       ".topix A\r\n",
       {},
       "s.txt:1:2: error: TOPIC expected [topic-expected]\n"
       "s.txt:1:2: note: did you mean \"topic\"?\n"
       "s.txt:1:2: note: kolt stops at this error\n",
       1},
      {"a missing name",
       ".topic A,\r\n",
       {},
       "s.txt:1:10: error: Expected topic definition [expected-topic-definition]\n"
       "s.txt:1:10: note: kolt stops at this error\n",
       1},
      {"an unterminated mark after a doubled brace",
       ".topic A\r\nx {{y {z\r\n",
       {},
       "s.txt:2:7: error: Unterminated topic reference: closing '}' is missing. "
       "[unterminated-reference]\n"
       "s.txt:2:7: note: kolt stops at this error\n",
       1},
      {"a paragraph past 4096 bytes",
       ".topic A\r\n" + Repeated(std::string(100, 'x') + "\r\n", 41),
       {},
       "s.txt:42:1: error: Topic too large. [topic-too-large]\n"
       "s.txt:42:1: note: kolt stops at this error\n",
       1},
      {"every error, each after the next header",
       ".topic A\r\ntext {b\r\n.topic B = 1x\r\nmore\r\n.topic A\r\n",
       {},
       "s.txt:2:6: error: Unterminated topic reference: closing '}' is missing. "
       "[unterminated-reference]\n"
       "s.txt:2:6: note: kolt stops at this error\n"
       "s.txt:3:12: error: Expected numeric [expected-numeric]\n"
       "s.txt:5:8: error: Redefinition of A [redefinition]\n"
       "s.txt:1:8: note: \"A\" is first defined here\n",
       1},
      // Past the full index nothing more is refused, and numbers are still
      // checked.
      {"an index that cannot take another topic",
       OverfullIndex(),
       {},
       "s.txt:819:8: error: Too many topics. [too-many-topics]\n"
       "s.txt:819:8: note: kolt stops at this error\n"
       "s.txt:821:14: warning: \"Help\" has context number 3, as \"t0\" has: the help file's "
       "index keeps only the later topic for it [duplicate-number]\n"
       "s.txt:1:8: note: \"t0\" has number 3 here\n",
       1},
      {"a line longer than 253 bytes",
       ".topic A\r\n" + std::string(253, 'a') + "XY rest\r\n",
       {},
       "s.txt:2:254: warning: kolt reads 253 bytes of a line: the bytes from here (column 254) "
       "to column 255 are lost, and the rest, from column 256, is read as a line of its own "
       "(indented: a paragraph of its own, not wrapped) [line-too-long]\n",
       0},
      {"a mark that the line limit cuts",
       ".topic A\r\n" + std::string(250, 'a') + "{Target}\r\n.topic Target\r\n",
       {},
       "s.txt:2:251: error: Unterminated topic reference: closing '}' is missing. "
       "[unterminated-reference]\n"
       "s.txt:2:251: note: kolt stops at this error\n"
       "s.txt:2:251: warning: the line limit cuts this mark: its \"}\" is beyond column 253 "
       "[cut-mark]\n"
       "s.txt:2:254: warning: kolt reads 253 bytes of a line: the bytes from here (column 254) "
       "to column 255 are lost, and the rest, from column 256, is read as a line of its own "
       "[line-too-long]\n",
       1},
      {"a last header without a line end",
       ".topic A\r\ntext\r\n.topic B",
       {},
       "s.txt:3:1: warning: the last line has no line end, so kolt drops it: a header line that "
       "is read when the source has already ended [last-line-dropped]\n",
       0},
      {"a last line of the other layout without a line end",
       ".topic A\r\ntext\r\n  indented",
       {},
       "s.txt:3:1: warning: the last line has no line end, so kolt drops it: it starts a "
       "paragraph that is read when the source has already ended [last-line-dropped]\n",
       0},
      {"a last line that continues its paragraph is kept", ".topic A\r\ntext\r\nmore", {}, "", 0},
      {"context numbers that wrap, are predefined or taken",
       ".topic A = 65537\r\n.topic B = 65281\r\n.topic C = 7, D = 7\r\n.topic E = 7\r\n",
       {},
       "s.txt:1:8: warning: \"A\" has context number 1, the number of the standard name "
       "\"Dragging\" [predefined-number]\n"
       "s.txt:1:12: warning: context number 65537 is above 65535: kolt keeps its low 16 bits, 1 "
       "[number-wraps]\n"
       "s.txt:2:8: warning: \"B\" has context number 65281, the number of the standard name "
       "\"New\" [predefined-number]\n"
       "s.txt:4:8: warning: \"E\" has context number 7, as \"D\" has: the help file's index "
       "keeps only the later topic for it [duplicate-number]\n"
       "s.txt:3:15: note: \"D\" has number 7 here\n",
       0},
      {"an empty source",
       "",
       {},
       "s.txt:1:1: warning: the source holds no topic: the help file is empty [no-topic]\n",
       0},
      {"text without a header",
       "first\r\nsecond line\r\n",
       {},
       "s.txt:1:1: warning: the first line of the source is no topic header: kolt reads it as "
       "one and drops it, and the text after it has no topic name [lost-line]\n"
       "s.txt:1:1: warning: no topic has a name: the help file's index is empty, so nothing in "
       "it can be shown [empty-index]\n",
       0},
      {"letter case and an empty target",
       ".topic Intro\r\nSee {intro} and {}.\r\n",
       {},
       "s.txt:2:6: warning: \"intro\" refers to \"Intro\", written with other letter case "
       "[reference-case]\n"
       "s.txt:1:8: note: \"Intro\" is defined here\n"
       "s.txt:2:17: warning: this mark has no target name: it leads nowhere [empty-target]\n"
       "s.txt:2:17: warning: Topic referenced but not defined: \"\" [undefined-reference]\n",
       0},
      {"a topic nothing refers to, when asked",
       ".topic A, B\r\nSee {B}.\r\n",
       {"--enable", "unreferenced-topic"},
       "s.txt:1:8: warning: no mark refers to \"A\" [unreferenced-topic]\n",
       0},
      {"TAB and NUL bytes, once a line",
       std::string(".topic A\r\na\tb\tc\r\nd\0e\r\n", 20),
       {},
       "s.txt:2:2: warning: a TAB character: the viewer shows it as blanks up to the next multiple "
       "of 8 columns, which an editor may show otherwise "
       "[tab-character]\n"
       "s.txt:3:2: warning: a NUL byte: kolt stores it as text [nul-byte]\n",
       0},
      {"a UTF-16 source, once",
       std::string("\xFF\xFE.\0t\0o\0p\0i\0c\0 \0A\0\r\0\n\0", 22),
       {},
       "s.txt:1:1: warning: the source is UTF-16 (little-endian): kolt reads bytes, so save it "
       "as UTF-8 (or another 8-bit encoding) [wide-encoding]\n",
       0},
      {"UTF-8 in one place and not in another",
       ".topic A\r\nna\xC3\xAFve\r\ncaf\xE9\r\n",
       {},
       "s.txt:3:4: warning: this byte is no UTF-8, but the source holds UTF-8 text (line 2): one "
       "of the two shows wrongly in a viewer [mixed-encoding]\n"
       "s.txt:2:3: note: UTF-8 text here\n",
       0},
      {"header-like lines in the text",
       ".topic A\r\ntext\r\n  .topic B\r\n  .Topix C\r\n",
       {},
       "s.txt:3:1: warning: this line looks like a topic header, but kolt reads it as text: a "
       "header starts with \".TOPIC\" in the first column [header-like-line]\n"
       "s.txt:3:3: note: to start a topic here, write the header from the first column: "
       "\".topic B\"\n"
       "s.txt:4:1: warning: this line looks like a topic header, but kolt reads it as text: a "
       "header starts with \".TOPIC\" in the first column [header-like-line]\n"
       "s.txt:4:3: note: to start a topic here, write the header from the first column: "
       "\".Topix C\"\n",
       0},
      {"the names probably meant by undefined references, best first",
       ".topic Contents, Index\r\n"
       "See {Contnts}, {the index:indx}, {Zebra}, {x:contents} and {Opne}.\r\n"
       ".topic Open\r\n{help file} {T}\r\n"
       ".topic Help_File, Tabs, Tab1, Tab2, T_ab\r\n{Tab}\r\n",
       {},
       "s.txt:2:5: warning: Topic referenced but not defined: \"Contnts\" [undefined-reference]\n"
       "s.txt:2:6: note: did you mean \"Contents\"?\n"
       "s.txt:2:16: warning: Topic referenced but not defined: \"indx\" [undefined-reference]\n"
       "s.txt:2:27: note: did you mean \"Index\"?\n"
       "s.txt:2:34: warning: Topic referenced but not defined: \"Zebra\" [undefined-reference]\n"
       "s.txt:2:46: warning: \"contents\" refers to \"Contents\", written with other letter case "
       "[reference-case]\n"
       "s.txt:1:8: note: \"Contents\" is defined here\n"
       "s.txt:2:46: note: did you mean \"Contents\"?\n"
       "s.txt:2:60: warning: Topic referenced but not defined: \"Opne\" [undefined-reference]\n"
       "s.txt:2:61: note: did you mean \"Open\"?\n"
       "s.txt:4:1: warning: Topic referenced but not defined: \"help file\" [undefined-reference]\n"
       "s.txt:4:2: note: did you mean \"Help_File\"?\n"
       "s.txt:4:13: warning: Topic referenced but not defined: \"T\" [undefined-reference]\n"
       "s.txt:6:1: warning: Topic referenced but not defined: \"Tab\" [undefined-reference]\n"
       "s.txt:6:2: note: did you mean \"T_ab\", \"Tabs\" or \"Tab1\"?\n",
       0},
      {"headers shown in indented examples, and headers that do nothing",
       ".topic A\r\nAn example:\r\n\r\n  .topic B\r\n\r\n  ; a comment\r\n  .topic C=5\r\n"
       "  Text of C.\r\n\r\nSee {D}.\r\n\r\n  .topic D, E\r\n\r\n\t.topic F\r\n",
       {"--disable", "tab-character"},
       "s.txt:10:5: warning: Topic referenced but not defined: \"D\" [undefined-reference]\n"
       "s.txt:12:1: warning: this line looks like a topic header, but kolt reads it as text: a "
       "header starts with \".TOPIC\" in the first column [header-like-line]\n"
       "s.txt:12:3: note: to start a topic here, write the header from the first column: "
       "\".topic D, E\"\n"
       "s.txt:14:1: warning: this line looks like a topic header, but kolt reads it as text: a "
       "header starts with \".TOPIC\" in the first column [header-like-line]\n"
       "s.txt:14:2: note: to start a topic here, write the header from the first column: "
       "\".topic F\"\n",
       0},
      {"directives that leave warnings out, and directives that cannot be read",
       ".topic A\r\n"
       "; kolt-check: disable-next-line=tab-character\r\n"
       "; kolt-check: disable-next-line=nul-byte\r\n"
       "\tone\r\n\ttwo\r\n"
       "; kolt-check: disable=tab-character, undefined-reference\r\n"
       "\tthree {x}\r\n"
       "; kolt-check: enable=tab-character\r\n"
       "\tfour {y}\r\n"
       "; kolt-check: disable=no-such-check, redefinition\r\n"
       "; kolt-check disable=tab-character\r\n"
       "; kolt-check: silence=tab-character\r\n"
       "; kolt-check: disable=tab-character,\r\n"
       "; kolt-checker is a comment\r\n",
       {},
       "s.txt:5:1: warning: a TAB character: the viewer shows it as blanks up to the next multiple "
       "of 8 columns, which an editor may show otherwise [tab-character]\n"
       "s.txt:9:1: warning: a TAB character: the viewer shows it as blanks up to the next multiple "
       "of 8 columns, which an editor may show otherwise [tab-character]\n"
       "s.txt:10:23: warning: kolt-check has no check \"no-such-check\": kolt-check --list-checks "
       "names them all [check-directive]\n"
       "s.txt:10:38: warning: \"redefinition\" is one of kolt's errors, which no directive turns "
       "off [check-directive]\n"
       "s.txt:11:3: warning: this directive is not read, so it turns nothing off: write \"; "
       "kolt-check: disable=ID\": a \":\" follows kolt-check [check-directive]\n"
       "s.txt:12:14: warning: this directive is not read, so it turns nothing off: a kolt-check "
       "directive is disable-next-line=ID, disable=ID or enable=ID, with IDs separated by commas "
       "[check-directive]\n"
       "s.txt:13:37: warning: this directive is not read, so it turns nothing off: a check "
       "identifier is missing here [check-directive]\n",
       0},
      {"a directive never turns off kolt's errors",
       "; kolt-check: disable=tab-character\r\n.topic A, A\r\n",
       {},
       "s.txt:2:11: error: Redefinition of A [redefinition]\n"
       "s.txt:2:8: note: \"A\" is first defined here\n"
       "s.txt:2:11: note: kolt stops at this error\n",
       1},
      {"line ends kolt reads otherwise",
       ".topic A\r\nx\ny\r\nz\rw\r\n",
       {},
       "s.txt:2:2: warning: a line feed without a carriage return is text to kolt: it reads "
       "this line and the next as one [line-end]\n"
       "s.txt:5:1: warning: kolt drops the byte after a carriage return: this one is lost "
       "[line-end]\n",
       0},
      {"line feeds before the first carriage return, and directives among them",
       "; note\nmore\n; kolt-check: disable-next-line=tab-character\n\tx\r\n.topic A\r\n\tz\r\n"
       "; kolt-check: disable-next-line=tab-character\r\n",
       {},
       "s.txt:1:7: warning: a line feed without a carriage return is text to kolt: it reads "
       "this line and the next as one [line-end]\n"
       "s.txt:2:5: warning: a line feed without a carriage return is text to kolt: it reads "
       "this line and the next as one [line-end]\n"
       "s.txt:3:46: warning: a line feed without a carriage return is text to kolt: it reads "
       "this line and the next as one [line-end]\n"
       "s.txt:6:1: warning: a TAB character: the viewer shows it as blanks up to the next multiple "
       "of 8 columns, which an editor may show otherwise [tab-character]\n",
       0},
      {"a warning left out",
       ".topic A\r\nSee {b}.\r\n",
       {"--disable", "undefined-reference"},
       "",
       0},
      {"a warning that fails with --werror",
       ".topic A\r\nSee {b}.\r\n",
       {"--werror"},
       "s.txt:2:5: warning: Topic referenced but not defined: \"b\" [undefined-reference]\n",
       1},
      {"columns in characters",
       ".topic A\r\n\xC3\xA9t\xC3\xA9 {b}\r\n",
       {"--column-unit=utf-8"},
       "s.txt:2:5: warning: Topic referenced but not defined: \"b\" [undefined-reference]\n",
       0},
      {"columns in bytes",
       ".topic A\r\n\xC3\xA9t\xC3\xA9 {b}\r\n",
       {},
       "s.txt:2:7: warning: Topic referenced but not defined: \"b\" [undefined-reference]\n",
       0},
  };
  // The table is static, so the reference stays good after the call and the long sources are built
  // once.
  return kCases;
}

TEST(CheckProcessTest, EachSourceGivesItsExactDiagnostics) {
  for (const CheckCase& test : Cases()) {
    // Failures below do not end the loop; the row's name in the message tells which source gave
    // them.
    SCOPED_TRACE(test.Name);
    // Made inside the loop, so each row starts with a directory that holds its own s.txt and
    // nothing else.
    TempDir dir;
    testing::WriteFileBytes(dir / "s.txt", test.Source);
    // --quiet leaves out the closing line with the counts, so a source without diagnostics gives
    // empty output and the rows hold diagnostics alone.
    std::vector<std::string> arguments{"s", "--quiet"};
    arguments.insert(arguments.end(), test.Options.begin(), test.Options.end());
    ProcessResult result = Check(dir, arguments);
    // The whole output is compared as one string, so a missing, additional or reordered line fails
    // as much as a wrong word does.
    EXPECT_EQ(result.StandardOutput, test.Expected);
    EXPECT_EQ(result.ExitCode, test.ExitCode);
    // Standard error is kept for what stops kolt-check itself, such as a bad option or an
    // unreadable source, and no row has either.
    EXPECT_EQ(result.StandardError, "");
  }
}

// Places far along a long line of characters of two, three and four bytes:
// each column in characters is the count of characters before the place
// that the column in bytes names.
TEST(CheckProcessTest, CharacterColumnsFarAlongALongLine) {
  std::string line;
  // The pieces take turns with characters of two, three and four bytes. Three pieces are 6, 7 and
  // 7 bytes but 5, 5 and 4 characters, so the two kinds of column drift further apart along the
  // line. Nothing defines "b", so the marks give reports all the way. The line comes to 2666
  // bytes, far past the 253 that kolt reads at once, which brings in places after such cuts too.
  for (int i = 0; i < 400; ++i)
    line += i % 3 == 0 ? "\xC3\xA9{b} " : i % 3 == 1 ? "\xE2\x82\xAC{b} " : "\xF0\x9D\x84\x9E{b}";
  TempDir dir;
  testing::WriteFileBytes(dir / "s.txt", ".topic A\r\n" + line + "\r\n");
  // Both runs read the same file and differ in the column unit alone, so their reports can be
  // compared line by line.
  ProcessResult bytes = Check(dir, {"s", "--quiet"});
  ProcessResult characters = Check(dir, {"s", "--quiet", "--column-unit=utf-8"});
  std::istringstream byteLines(bytes.StandardOutput), characterLines(characters.StandardOutput);
  std::string byteReport, characterReport;
  int compared = 0;
  while (std::getline(byteLines, byteReport) && std::getline(characterLines, characterReport)) {
    SCOPED_TRACE(byteReport);
    ASSERT_TRUE(byteReport.starts_with("s.txt:2:") && characterReport.starts_with("s.txt:2:"));
    // The conversion stops at the colon after the column, so the rest of the report need not be
    // cut off first.
    std::size_t byteColumn = std::stoul(byteReport.substr(8));
    std::size_t characterColumn = std::stoul(characterReport.substr(8));
    // Starts at 1 because columns do: a place with no character before it is column 1.
    std::size_t expected = 1;
    // Goes over the bytes before the reported place. Adding 1 to i, and not taking 1 from the
    // unsigned column, keeps a column of 0 from wrapping round to a huge bound.
    for (std::size_t i = 0; i + 1 < byteColumn; ++i) {
      // Counts the bytes that start a character; continuation bytes in UTF-8 have the form
      // 10xxxxxx and add nothing. The first mark follows a character of two bytes, C3 A9, so its
      // byte column is 3: C3 adds 1, A9 adds 0, and the character column is 2.
      expected += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    }
    EXPECT_EQ(characterColumn, expected);
    // The place has no blank in it, so the first blank is where severity and message begin. From
    // there on the two reports have to be the same: the unit changes the place and not the text.
    EXPECT_EQ(characterReport.substr(characterReport.find(' ')),
              byteReport.substr(byteReport.find(' ')));
    ++compared;
  }
  // Keeps the test from passing on empty or very short reports, for which the loop would compare
  // little or nothing.
  EXPECT_GT(compared, 100);
  EXPECT_FALSE(std::getline(byteLines, byteReport) ||
               std::getline(characterLines, characterReport));
}

// A report far longer than the pieces it goes out in: every line once, in
// order, and one whole JSON document.
TEST(CheckProcessTest, ALongReportComesOutWhole) {
  constexpr int kTopics = 3000;
  std::string source, expected;
  for (int i = 0; i < kTopics; ++i) {
    source += ".topic T" + std::to_string(i) + "\r\n\tx\r\n";
    expected += "s.txt:" + std::to_string(2 * i + 2) +
                ":1: warning: a TAB character: the viewer shows it as blanks up to the next "
                "multiple of 8 columns, which an editor may show otherwise [tab-character]\n";
  }
  TempDir dir;
  testing::WriteFileBytes(dir / "s.txt", source);
  // Run without --quiet, so the line with the counts has to come after the last diagnostic.
  ProcessResult gnu = Check(dir, {"s.txt"});
  EXPECT_EQ(gnu.StandardOutput, expected + "0 errors and 3000 warnings in 1 source\n");
  ProcessResult json = Check(dir, {"s.txt", "--format=json"});
  const std::string& document = json.StandardOutput;
  std::size_t ids = 0;
  // Counts the identifier with its quotes, one for each diagnostic. Searching on from at + 1 moves
  // past the match just found, so the loop ends when no further one is there.
  for (std::size_t at = document.find("\"tab-character\""); at != std::string::npos;
       at = document.find("\"tab-character\"", at + 1)) {
    ++ids;
  }
  // A lost piece of the output would give fewer than 3000, and a piece written twice would give
  // more.
  EXPECT_EQ(ids, std::size_t{kTopics});
  EXPECT_TRUE(document.starts_with("{") && document.ends_with("}\n"));
  // A plain test that the document is whole, without a JSON parser. It can count braces because
  // the TAB message has none in its text.
  EXPECT_EQ(std::count(document.begin(), document.end(), '{'),
            std::count(document.begin(), document.end(), '}'));
}

TEST(CheckProcessTest, SummaryCountsOverAllSources) {
  TempDir dir;
  // "b" stays undefined here although b.txt defines B and letter case alone would not keep the two
  // apart: each source is checked by itself.
  testing::WriteFileBytes(dir / "a.txt", ".topic A\r\nSee {b}.\r\n");
  testing::WriteFileBytes(dir / "b.txt", ".topic B\r\n.topic B\r\n");
  testing::WriteFileBytes(dir / "c.txt", ".topic C\r\n");
  // A source without diagnostics still gets its line of counts; zero takes the plural and a single
  // source the singular.
  EXPECT_EQ(Check(dir, {"c.txt"}).StandardOutput, "0 errors and 0 warnings in 1 source\n");
  ProcessResult result = Check(dir, {"a.txt", "b.txt"});
  // The reports come in the order of the arguments, with one line of counts after the last source
  // and not one for each. The two notes in b.txt are counted neither as errors nor as warnings.
  EXPECT_EQ(result.StandardOutput,
            "a.txt:2:5: warning: Topic referenced but not defined: \"b\" [undefined-reference]\n"
            "b.txt:2:8: error: Redefinition of B [redefinition]\n"
            "b.txt:1:8: note: \"B\" is first defined here\n"
            "b.txt:2:8: note: kolt stops at this error\n"
            "1 error and 1 warning in 2 sources\n");
  // The error in b.txt sets the exit code for the whole run; the warning in a.txt would have left
  // it at 0.
  EXPECT_EQ(result.ExitCode, 1);
}

TEST(CheckProcessTest, RefusalsExitWith2) {
  TempDir dir;
  // The source exists, so a refusal below comes from the arguments and not from a file that cannot
  // be read.
  testing::WriteFileBytes(dir / "a.txt", ".topic A\r\n");
  // The rows are no source at all, a value that is not known, an option at the end with its value
  // missing, and an option that does not exist.
  const std::vector<std::vector<std::string>> kRefused{
      {},
      {"a", "--format", "xml"},
      {"a", "--format"},
      {"a", "--disable", "no-such-check"},
      {"a", "--enable"},
      {"a", "--column-unit=bits"},
      {"a", "--frobnicate"},
  };
  for (const std::vector<std::string>& arguments : kRefused) {
    ProcessResult result = Check(dir, arguments);
    // Puts the arguments into the failure message for the exit code, to tell the rows apart; for
    // the first row it is empty.
    std::string shown;
    for (const std::string& argument : arguments) shown += argument + " ";
    EXPECT_EQ(result.ExitCode, 2) << shown;
    // The arguments are refused before any source is checked: even for "a", no report is printed.
    EXPECT_EQ(result.StandardOutput, "");
    EXPECT_TRUE(result.StandardError.starts_with("kolt-check: ")) << result.StandardError;
  }
}

TEST(CheckProcessTest, AnUnreadableSourceExitsWith2AndTheOthersAreStillChecked) {
  TempDir dir;
  testing::WriteFileBytes(dir / "a.txt", ".topic A\r\nSee {b}.\r\n");
  // The missing source is named first, so the report on "a" shows that the run went on after it.
  ProcessResult missing = Check(dir, {"missing", "a", "--quiet"});
  // An unreadable source outweighs the rest: the warning in a.txt alone would give 0.
  EXPECT_EQ(missing.ExitCode, 2);
  // The message has the name as it was typed, without an extension, since no file was found to
  // take one from.
  EXPECT_EQ(missing.StandardError, "kolt-check: missing: No such file or directory\n");
  EXPECT_EQ(missing.StandardOutput,
            "a.txt:2:5: warning: Topic referenced but not defined: \"b\" [undefined-reference]\n");
  // A directory is there but cannot be read as a source, which gives another message and the same
  // exit code.
  ProcessResult directory = Check(dir, {"."});
  EXPECT_EQ(directory.ExitCode, 2);
  EXPECT_EQ(directory.StandardError, "kolt-check: .: Is a directory\n");
}

TEST(CheckProcessTest, FindsASourceAsKoltDoes) {
  TempDir dir;
  testing::WriteFileBytes(dir / "Guide.TXT", ".topic A\r\nSee {b}.\r\n");
  ProcessResult result = Check(dir, {"guide.txt", "--quiet"});
  // The report shows the name as the directory has it, Guide.TXT, and not as it was typed.
  EXPECT_EQ(result.StandardOutput,
            "Guide.TXT:2:5: warning: Topic referenced but not defined: \"b\" "
            "[undefined-reference]\n");
}

// Colour only on a terminal, and not there either with NO_COLOR: the
// program runs under script(1), whose pseudo-terminal is its standard output.
TEST(CheckProcessTest, ColourOnlyOnATerminalWithoutNoColor) {
  TempDir dir;
  testing::WriteFileBytes(dir / "a.txt", ".topic A\r\nSee {b}.\r\n");
  ProcessOptions options;
  // script wants a standard input, which the test's programs do not get.
  options.Program = "/bin/sh";
  // script runs the command in a shell of its own: -c gives the command, -q keeps script's own
  // start and end messages out of the output, and -e passes the command's exit code on. The record
  // that script writes goes to /dev/null. The command stands in single quotes, so the path of the
  // program must not contain one.
  options.Arguments = {"-c", std::string("script -qec '") + KOLT_CHECK_BINARY +
                                 " --quiet a.txt' /dev/null < /dev/null"};
  options.WorkingDirectory = dir.path();
  ProcessResult coloured = RunProcess(options);
  // Looks for a part and does not compare the whole, as a terminal may change line ends on the
  // way. The place is bold, the severity bold magenta, and the reset after each leaves the message
  // in the normal colour.
  EXPECT_NE(coloured.StandardOutput.find("\x1b[1ma.txt:2:5:\x1b[0m \x1b[1;35mwarning:\x1b[0m "
                                         "Topic referenced but not defined: \"b\""),
            std::string::npos)
      << coloured.StandardOutput;
  // The options are used again with this one addition, so NO_COLOR is what makes the difference
  // between the two runs.
  options.Environment = {{"NO_COLOR", "1"}};
  ProcessResult plain = RunProcess(options);
  // Shows first that the report was printed at all; without this, empty output would pass the
  // search for escape characters below.
  EXPECT_NE(plain.StandardOutput.find("a.txt:2:5: warning: Topic referenced"), std::string::npos);
  EXPECT_EQ(plain.StandardOutput.find('\x1b'), std::string::npos) << plain.StandardOutput;
}

}  // namespace
}  // namespace kolt
