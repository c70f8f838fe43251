// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-symbols run as a user runs it: the header it writes and its messages
// are the contract and are compared byte for byte.
//
// tests/data/tools/symbols.txt numbers its names in every way kolt does
// (explicit, predefined, automatic, wrapping past 65535), has names that are
// no identifiers, a "." line inside an unwrapped paragraph, and a line so
// long that kolt cuts it and what follows becomes a header.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/golden.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::FileExists;
using testing::MatchesGolden;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::RunKolt;
using testing::RunProcess;
using testing::TempDir;
using testing::WriteFileBytes;

// Used by the tests that need the whole range of names; the others write small sources into a
// directory of their own.
const std::string kSymbolsSource = std::string(KOLT_TEST_DATA) + "/tools/symbols.txt";

// The arguments are handed on unchanged. A source named relatively needs the directory passed as
// well, and the messages repeat the name as it was typed, which is why
// SourceErrorsGiveKoltsMessages can expect a bare bad.txt.
ProcessResult RunSymbols(std::vector<std::string> arguments,
                         const std::string& workingDirectory = "") {
  ProcessOptions options;
  options.Program = KOLT_SYMBOLS_BINARY;
  options.Arguments = std::move(arguments);
  options.WorkingDirectory = workingDirectory;
  return RunProcess(options);
}

// With no options the format is C++ and the prefix is the default one; the next test reads the
// same source with both changed, so the two golden files differ by options alone.
TEST(SymbolsProcessTest, CppHeaderMatchesGolden) {
  ProcessResult result = RunSymbols({kSymbolsSource});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_TRUE(MatchesGolden(result.StandardOutput, "tools/symbols.cpp.h"));
}

TEST(SymbolsProcessTest, CHeaderWithPrefixMatchesGolden) {
  ProcessResult result = RunSymbols({kSymbolsSource, "--format", "c", "--prefix", "INK_"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_TRUE(MatchesGolden(result.StandardOutput, "tools/symbols.c.h"));
}

// The expected text comes from a second run with the same prefix that writes to standard output,
// so this prefix needs no golden file. The first run's standard output must stay empty, or the
// header would have gone to both places.
TEST(SymbolsProcessTest, OutputFileHoldsWhatStandardOutputWould) {
  TempDir dir;
  ProcessResult result = RunSymbols({kSymbolsSource, "-o", dir / "topics.h", "--prefix", "Topics"});
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardOutput, "");
  EXPECT_EQ(ReadFileBytes(dir / "topics.h"),
            RunSymbols({kSymbolsSource, "--prefix", "Topics"}).StandardOutput);
}

TEST(SymbolsProcessTest, RefusesToWriteOverADevice) {
  // The header is renamed into place: /dev/full must never be replaced.
  ProcessResult result = RunSymbols({kSymbolsSource, "-o", "/dev/full"});
  EXPECT_EQ(result.ExitCode, 2);
  EXPECT_EQ(result.StandardOutput, "");
  EXPECT_EQ(result.StandardError, "kolt-symbols: /dev/full: not a regular file\n");
  // The message alone would not show that the path outlived the run, so it is looked up again
  // afterwards.
  struct stat device {};
  EXPECT_EQ(::stat("/dev/full", &device), 0);
}

// A name that cannot serve as a constant gets one built from its character code: "," is 0x2C in
// ASCII and becomes Topic_x2C, "_" is 0x5F and becomes Topic_x5F. A topic really called that
// collides with it, and the header would define one constant twice. In the first source the first
// comma is a name and the second a separator.
TEST(SymbolsProcessTest, NamesThatWouldBeOneConstantAreAnError) {
  struct Case {
    std::string Header;
    std::vector<std::string> Options;
    std::string Message;
  };
  const Case cases[] = {
      {".topic ,, Topic_x2C",
       {},
       "the names \",\" and \"Topic_x2C\" would both be the constant Topic_x2C"},
      {".topic _, Topic_x5F",
       {"--format", "c", "--prefix", ""},
       "the names \"_\" and \"Topic_x5F\" would both be the constant Topic_x5F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Header);
    TempDir dir;
    WriteFileBytes(dir / "clash.txt", c.Header + "\r\n");
    std::vector<std::string> arguments = {dir / "clash.txt"};
    arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
    ProcessResult result = RunSymbols(arguments);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.StandardOutput, "");
    // The diagnostic carries the file but no line number, and the exit code is 1, as for other
    // errors in a source.
    EXPECT_EQ(result.StandardError, "kolt-symbols: " + dir / "clash.txt" + ": " + c.Message + "\n");
  }
}

// kolt's message "Error: BAD.HLP(3): text" (or without the line number and
// line end: "Error: BAD.HLP text") as kolt-symbols says it of the source.
std::string AsDiagnostic(const std::string& message, const std::string& location,
                         const std::string& source) {
  std::string prefix = "Error: " + location;
  // A message that starts differently comes back marked, so the comparison fails and shows it;
  // cutting off the prefix unchecked could throw on a short message.
  if (message.rfind(prefix, 0) != 0) return "(no location " + location + ") " + message;
  std::string rest = message.substr(prefix.size());
  std::string line;
  if (rest.starts_with("(")) {
    std::size_t close = rest.find("): ");
    line = "line " + rest.substr(1, close - 1) + ": ";
    rest = rest.substr(close + 3);
    rest = rest.substr(0, rest.size() - 2);  // the CR LF
  } else {
    // Here just the blank after the location goes; this form has no line end to cut off.
    rest = rest.substr(1);
  }
  return "kolt-symbols: " + source + ": " + line + rest + "\n";
}

// No message is written out here: kolt compiles the same bytes, and its own message, reshaped by
// AsDiagnostic, is what kolt-symbols must say. A new source error needs just another entry in the
// list.
TEST(SymbolsProcessTest, SourceErrorsGiveKoltsMessages) {
  const std::string longLine(200, 'w');
  std::string tooLarge = ".topic Big\r\n";
  // 21 lines of 200 letters put 4200 letters into one topic, with no blank line between them.
  for (int i = 0; i < 21; ++i) tooLarge += longLine + "\r\n";
  const std::string sources[] = {
      ".tpic A\r\n",
      ".topic\r\n",
      ".topic A,\r\n",
      ".topic A = 12ab\r\n",
      ".topic A\r\ntext {unclosed\r\n",
      ".topic A\r\n.topic B, a\r\n",
      ".topic X\r\nSee {foo}.\r\n.topic Foo\r\n.topic FOO\r\n",
      "Text\r\nmore\r\n.topic A\r\n\r\n.something\r\n",
      tooLarge,
  };
  for (const std::string& source : sources) {
    // Cut short because the oversized source would flood the trace.
    SCOPED_TRACE(source.substr(0, 60));
    TempDir dir;
    WriteFileBytes(dir / "bad.txt", source);
    ProcessResult compiled = RunKolt(dir.path(), {"bad.txt"});
    ProcessResult symbols = RunSymbols({"bad.txt"}, dir.path());
    // Must stop the test: if kolt succeeded there might be no "Error" to find, and the substr
    // below would throw.
    ASSERT_EQ(compiled.ExitCode, 1);
    EXPECT_EQ(symbols.ExitCode, 1);
    std::string koltMessage = compiled.StandardOutput.substr(compiled.StandardOutput.find("Error"));
    EXPECT_EQ(symbols.StandardOutput, "");
    EXPECT_EQ(symbols.StandardError, AsDiagnostic(koltMessage, "BAD.HLP", "bad.txt"));
  }
}

TEST(SymbolsProcessTest, WrongCommandLinesExitWith2) {
  struct Case {
    std::vector<std::string> Arguments;
    std::string Why;
  };
  // None of these files is created here, so the complaint about the command line has to come
  // before any about a missing file. The C++ format uses the prefix as the name of an enum, which
  // rules out a leading digit and a keyword; the C format puts it in front of names, where an
  // underscore and a capital would give reserved identifiers.
  const Case cases[] = {
      {{}, "no help source named"},
      {{"a.txt", "b.txt"}, "one help source at a time"},
      {{"a.txt", "--format", "pascal"}, "unknown format pascal"},
      {{"a.txt", "-o"}, "-o needs a value"},
      {{"a.txt", "--output", "x.h"}, "unknown option --output"},
      {{"a.txt", "--prefix", "1st"}, "the prefix \"1st\" is no usable name for an enum"},
      {{"a.txt", "--prefix", "class"}, "the prefix \"class\" is no usable name for an enum"},
      {{"a.txt", "--format", "c", "--prefix", "_X"}, "the prefix \"_X\" is no start of a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Why);
    ProcessResult result = RunSymbols(c.Arguments);
    EXPECT_EQ(result.ExitCode, 2);
    EXPECT_EQ(result.StandardOutput, "");
    EXPECT_EQ(result.StandardError,
              "kolt-symbols: " + c.Why + " (kolt-symbols --help tells more)\n");
  }
}

}  // namespace
}  // namespace kolt
