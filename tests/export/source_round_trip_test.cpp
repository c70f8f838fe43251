// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-export --to source against the real kolt: a help file exported to a
// source and compiled again gives the same bytes, for every help file the
// test suite can make; what a source cannot hold is reported, never
// changed in silence.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "export/export_testing.h"

namespace kolt {
namespace {

using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::TempDir;

// Exports the help file to a source, compiles that and compares.
void ExpectRoundTrip(const std::string& helpFile) {
  SCOPED_TRACE(helpFile);
  TempDir dir;
  ProcessResult exported =
      testing::RunExport(dir.path(), {helpFile, "--to", "source", "-o", "back.txt"});
  ASSERT_EQ(exported.ExitCode, 0) << exported.StandardError;
  EXPECT_EQ(exported.StandardError, "");
  ProcessResult compiled = testing::RunKolt(dir.path(), {"back.txt", "back.hlp"});
  ASSERT_EQ(compiled.ExitCode, 0) << compiled.StandardOutput;
  std::string original = ReadFileBytes(helpFile);
  std::string again = ReadFileBytes(dir / "back.hlp");
  EXPECT_TRUE(original == again) << testing::HexDump(again);
}

TEST(SourceRoundTripTest, TheBundledExamples) {
  for (const char* name : {"inkpad", "kolt-guide"}) {
    TempDir dir;
    std::string source =
        ReadFileBytes(std::string(KOLT_SOURCE_ROOT) + "/examples/" + name + ".txt");
    ExpectRoundTrip(testing::CompileHelp(dir, name, source));
  }
}

TEST(SourceRoundTripTest, EveryGoldenHelpFile) {
  int finished = 0;
  for (const char* folder : {"/golden/compiler", "/tools", "/golden/tools"}) {
    std::string path = std::string(KOLT_TEST_DATA) + folder;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
      if (entry.path().extension() != ".hlp") continue;
      // A failed run's file has no header: no help file to export.
      if (ReadFileBytes(entry.path().string()).substr(0, 4) != "FBHF") continue;
      ExpectRoundTrip(entry.path().string());
      ++finished;
    }
  }
  EXPECT_GE(finished, 10);
}

TEST(SourceRoundTripTest, GeneratedSourcesOfEveryBenchmarkKind) {
  for (const char* kind : {"realistic", "crossrefs", "names-asc", "names-desc", "names-rand",
                           "forward-last", "paragraphs", "long-lines", "nameless"}) {
    SCOPED_TRACE(kind);
    TempDir dir;
    testing::ProcessOptions generate;
    generate.Program = "/usr/bin/env";
    generate.Arguments = {"python3", std::string(KOLT_SOURCE_ROOT) + "/bench/make_source.py",
                          kind,      "--scale",
                          "tenth",   dir / "bench.txt"};
    ProcessResult made = testing::RunProcess(generate);
    ASSERT_EQ(made.ExitCode, 0) << made.StandardError;
    ProcessResult compiled = testing::RunKolt(dir.path(), {"bench.txt", "bench.hlp"});
    ASSERT_EQ(compiled.ExitCode, 0) << compiled.StandardOutput;
    ExpectRoundTrip(dir / "bench.hlp");
  }
}

// Sources whose lines stand at the 253 bytes that a line holds: the names
// that the export chooses must keep every line within them.
TEST(SourceRoundTripTest, LinesAtTheLimitStayWithinIt) {
  auto line = [](std::string start, const std::string& piece) {
    while (start.size() + piece.size() <= 253) start += piece;
    return start + std::string(253 - start.size(), 'x');
  };
  const std::string longName(120, 'L');
  std::string manyNames = ".topic N00";
  for (int i = 1; manyNames.size() + 4 <= 253; ++i) {
    manyNames += ",N" + std::to_string(i / 10) + std::to_string(i % 10);
  }
  const struct {
    const char* What;
    std::string Source;
  } cases[] = {
      {"a name that one mark shows and another names after a colon",
       ".topic FFYYj\r\n{see:FFYYj} first\r\n\r\n" + line("", "{FFYYj} ") + "\r\n"},
      {"two long names, each shown by a mark",
       ".topic " + longName + "\r\n.topic M" + longName.substr(1) + "\r\n" + "{" + longName +
           "} {M" + longName.substr(1) + "}\r\n" + "{a:" + longName + "}\r\n"},
      {"an unwrapped line of marks that name a long name after a colon",
       ".topic " + longName + "\r\n" + line(" ", "{x:" + longName + "}") + "\r\n"},
      {"a header of as many names as fit", manyNames + "\r\n" + line("w", "{N07}{x:N42}") + "\r\n"},
      {"marks that a name of byte 0xFF names", ".topic \xFF, Z\r\n" + line("w", "{\xFF}") + "\r\n"},
      {"a name that only one mark shows, in a line at the limit, where others show a name of "
       "their own",
       ".topic " + std::string(200, 'M') + "=30000,Q,R,S,T,U,V,W,X,Y,Z,A1,A2,A3,A4,A5,A6\r\n{go:" +
           std::string(200, 'M') + "}\r\n{go:" + std::string(200, 'M') + "}\r\n\r\n" +
           line(" {" + std::string(200, 'M') + "} ", "x") + "\r\n"},
      {"shown texts that lead nowhere and no name may take",
       ".topic A\r\n" + line("w", "{b}{c:}{d:Nowhere}") + "\r\n{b:A}\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    ExpectRoundTrip(testing::CompileHelp(dir, "limit", c.Source));
  }
}

TEST(SourceRoundTripTest, NamesFromTheSourceOrItsSymbolsHeaderNameTheTopics) {
  TempDir dir;
  std::string helpFile = testing::CompileHelp(dir, "sample", testing::kSampleSource);
  testing::ProcessOptions symbols;
  symbols.Program = KOLT_SYMBOLS_BINARY;
  symbols.Arguments = {"sample.txt", "-o", "sample.h"};
  symbols.WorkingDirectory = dir.path();
  ASSERT_EQ(testing::RunProcess(symbols).ExitCode, 0);
  for (const char* names : {"sample.txt", "sample.h"}) {
    SCOPED_TRACE(names);
    ProcessResult exported = testing::RunExport(
        dir.path(), {"sample.hlp", "--to", "source", "-o", "-", "--names", names});
    ASSERT_EQ(exported.ExitCode, 0) << exported.StandardError;
    EXPECT_NE(exported.StandardOutput.find(".topic Contents = 10, Start\r\n"), std::string::npos)
        << exported.StandardOutput;
    EXPECT_NE(exported.StandardOutput.find("{the details:Details}"), std::string::npos);
    EXPECT_NE(exported.StandardOutput.find("back to the {Contents}."), std::string::npos);
  }
  // Without names, the shown texts that name a topic are its names, and
  // the others are made of the numbers.
  ProcessResult unnamed =
      testing::RunExport(dir.path(), {"sample.hlp", "--to", "source", "-o", "-"});
  EXPECT_EQ(unnamed.StandardOutput,
            "; Help source written by kolt-export from sample.hlp.\r\n"
            "; kolt compiles it into a help file of the same bytes.\r\n"
            "\r\n"
            ".topic Contents = 10, T11\r\n"
            "Welcome to the sample. See {the details:T20} or {nothing}.\r\n"
            "\r\n"
            "  Keys:\tF1 help\r\n"
            "  {{braces} stay\r\n"
            "\r\n"
            ".topic T20 = 20\r\n"
            "The details say caf\x82 and back to the {Contents}.\r\n");
}

// Help files that kolt never writes, made by changing bytes of one it did.
struct Unwritable {
  const char* What;
  std::string Source;
  std::size_t Offset;  // of the byte changed
  std::string Bytes;
  const char* Report;
};

TEST(SourceRoundTripTest, WhatNoSourceCanGiveIsReportedWithItsTopicAndExitCodeOne) {
  // ".topic A=3" and one wrapped paragraph: the record at 12, its text at 19.
  const std::string oneTopic = ".topic A=3\r\nSee {b:A} x\r\n";
  const Unwritable cases[] = {
      {"a target no topic has", oneTopic, 19 + 8 + 2, std::string("\x63\x00", 2),
       "kolt-export: bad.hlp: topic 1 (context number 3): cross-reference 1 leads to context "
       "number 99, which no topic has\n"},
      {"a blank inside a shown text", oneTopic, 19 + 4, "\x20",
       "kolt-export: bad.hlp: topic 1 (context number 3): cross-reference 1 shows a blank or a "
       "line end, which a mark shows as a blank of its own\n"},
      {"a header in the text", oneTopic, 19, ".",
       "kolt-export: bad.hlp: topic 1 (context number 3): paragraph 1 has text that no source "
       "line can hold at byte 1\n"},
      {"a line end inside a wrapped paragraph", oneTopic, 19 + 3, "\r",
       "kolt-export: bad.hlp: topic 1 (context number 3): paragraph 1 is wrapped and holds a "
       "line end, which only ends the lines of one that is not\n"},
      // What the topics do not show, kolt itself tells: the source written
      // does not compile into these bytes.
      {"a wrap flag of 2", oneTopic, 18, "\x02",
       "kolt-export: bad.hlp: kolt writes the byte at offset 18 (topic 1's paragraph 1's wrap "
       "flag) as 01, not 02; no source gives this help file\n"},
      {"an unused index slot that is not FF", oneTopic, 34 + 8, std::string("\x00", 1),
       "kolt-export: bad.hlp: kolt writes the byte at offset 42 (the index's context number in "
       "slot 2) as FF, not 00; no source gives this help file\n"},
      {"a header size of 0", oneTopic, 4, std::string(4, '\0'),
       "kolt-export: bad.hlp: kolt writes the byte at offset 4 (the header's size field) as 5C, "
       "not 00; no source gives this help file\n"},
      {"bytes after the index", oneTopic, 100, std::string("\x00", 1),
       "kolt-export: bad.hlp: the help file goes on after the 100 bytes that kolt writes for "
       "what it holds, from offset 100 (what follows the index record); no source gives this "
       "help file\n"},
  };
  for (const Unwritable& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    std::string bytes = ReadFileBytes(testing::CompileHelp(dir, "good", c.Source));
    bytes.replace(c.Offset, c.Bytes.size(), c.Bytes);
    testing::WriteFileBytes(dir / "bad.hlp", bytes);
    ProcessResult exported =
        testing::RunExport(dir.path(), {"bad.hlp", "--to", "source", "-o", "bad.txt"});
    EXPECT_EQ(exported.ExitCode, 1);
    EXPECT_EQ(exported.StandardError, c.Report);
    // The source is written all the same, as near as it can be.
    EXPECT_TRUE(testing::FileExists(dir / "bad.txt"));
  }
}

}  // namespace
}  // namespace kolt
