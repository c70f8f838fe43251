// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The limits of the help file, reached through the whole program: the most
// context numbers an index holds, the most cross-references a topic holds,
// and the longest paragraph. At each limit the help file is compared byte
// for byte with one built by hand; one past it, the run fails with its
// message and leaves no finished help file. Beyond what the format holds:
// the line numbers of messages in long sources, and sources too long for
// the help file's positions.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "driver/banner.h"
#include "hardening/expected_help_file.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ExpectedCrossRef;
using testing::ExpectedIndexEntry;
using testing::ExpectedParagraph;
using testing::FileExists;
using testing::HelpFile;
using testing::HexDump;
using testing::ReadFileBytes;
using testing::RunKolt;
using testing::TempDir;
using testing::TopicRecord;
using testing::WriteFileBytes;

constexpr int kMostContextNumbers = 16379;
constexpr int kMostCrossRefs = 13107;
constexpr std::size_t kLongestParagraph = 4096;
// Marks "{:A}" that fit a line of at most 253 characters.
constexpr int kMarksPerLine = 63;

struct LimitRun {
  int ExitCode;
  std::string Printed;
  std::string HelpFile;
};

LimitRun Compile(const std::string& source) {
  TempDir dir;
  WriteFileBytes(dir / "src.txt", source);
  auto result = RunKolt(dir.path(), {"src.txt", "out.hlp"});
  EXPECT_EQ(result.StandardError, "");
  EXPECT_EQ(ReadFileBytes(dir / "src.txt"), source);
  return {result.ExitCode, result.StandardOutput, ReadFileBytes(dir / "out.hlp")};
}

void ExpectFailedAt(const LimitRun& run, int line, const std::string& text) {
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(run.Printed, std::string(kBanner) + "Error: OUT.HLP(" + std::to_string(line) +
                             "): " + text + "\r\n");
  EXPECT_FALSE(run.HelpFile.starts_with("FBHF"));
}

// One topic without text per name T1, T2, ...: automatic numbers from 3 on.
std::string TopicsWithoutText(int count) {
  std::string source;
  for (int i = 1; i <= count; ++i) source += ".topic T" + std::to_string(i) + "\r\n";
  return source;
}

TEST(LimitsProcessTest, AnIndexHoldsAtMost16379ContextNumbers) {
  LimitRun full = Compile(TopicsWithoutText(kMostContextNumbers));
  EXPECT_EQ(full.ExitCode, 0);
  EXPECT_EQ(full.Printed, std::string(kBanner));
  std::vector<std::string> records(kMostContextNumbers, TopicRecord({}, {}));
  std::vector<ExpectedIndexEntry> entries;
  for (std::size_t i = 0; i < records.size(); ++i) {
    entries.push_back({static_cast<std::uint16_t>(3 + i), i});
  }
  std::string expected = HelpFile(records, entries);
  ASSERT_EQ(full.HelpFile.size(), expected.size());
  EXPECT_TRUE(full.HelpFile == expected) << "the help file differs from the one built by hand";

  ExpectFailedAt(Compile(TopicsWithoutText(kMostContextNumbers + 1)), kMostContextNumbers + 1,
                 "Too many topics.");
}

// Topic A with `count` marks "{:A}": each shows nothing and refers to A
// itself, so every line of marks is an empty line of text.
std::string TopicWithMarks(int count) {
  std::string source = ".topic A\r\n";
  for (int done = 0; done < count;) {
    int onLine = std::min(kMarksPerLine, count - done);
    for (int i = 0; i < onLine; ++i) source += "{:A}";
    source += "\r\n";
    done += onLine;
  }
  return source;
}

TEST(LimitsProcessTest, ATopicHoldsAtMost13107CrossReferences) {
  LimitRun full = Compile(TopicWithMarks(kMostCrossRefs));
  EXPECT_EQ(full.ExitCode, 0);
  EXPECT_EQ(full.Printed, std::string(kBanner));
  int lines = (kMostCrossRefs + kMarksPerLine - 1) / kMarksPerLine;
  std::vector<ExpectedCrossRef> crossRefs;
  for (int i = 0; i < kMostCrossRefs; ++i) {
    crossRefs.push_back({3, static_cast<std::int16_t>(i / kMarksPerLine + 1), 0});
  }
  std::string topic =
      TopicRecord({{true, std::string(static_cast<std::size_t>(lines), ' ')}}, crossRefs);
  std::string expected = HelpFile({topic}, {{3, 0}});
  ASSERT_EQ(full.HelpFile.size(), expected.size());
  EXPECT_TRUE(full.HelpFile == expected) << "the help file differs from the one built by hand";

  // The mark one too many stands on the last line, after the header and the
  // full lines.
  ExpectFailedAt(Compile(TopicWithMarks(kMostCrossRefs + 1)),
                 1 + kMostCrossRefs / kMarksPerLine + 1, "Topic too large.");
}

// 16 lines of 253 letters and one of `lastLine`, each line with its blank:
// 4096 bytes of text when the last line has 31 letters.
std::string LongParagraphText(std::size_t lastLine) {
  std::string text;
  for (int line = 0; line < 16; ++line)
    text += std::string(253, static_cast<char>('a' + line)) + " ";
  return text + std::string(lastLine, 'z') + " ";
}

std::string SourceOf(const std::string& wrappedText) {
  std::string source = ".topic A\r\n";
  for (std::size_t at = 0; at < wrappedText.size();) {
    std::size_t blank = wrappedText.find(' ', at);
    source += wrappedText.substr(at, blank - at) + "\r\n";
    at = blank + 1;
  }
  return source;
}

TEST(LimitsProcessTest, AParagraphHoldsAtMost4096Bytes) {
  std::string text = LongParagraphText(31);
  ASSERT_EQ(text.size(), kLongestParagraph);
  LimitRun full = Compile(SourceOf(text));
  EXPECT_EQ(full.ExitCode, 0);
  EXPECT_EQ(full.Printed, std::string(kBanner));
  EXPECT_EQ(HexDump(full.HelpFile), HexDump(HelpFile({TopicRecord({{true, text}}, {})}, {{3, 0}})));

  ExpectFailedAt(Compile(SourceOf(LongParagraphText(32))), 18, "Topic too large.");
}

// A source whose line `badLine` is the first that is not a topic's: a header
// every seven lines, so that no topic or paragraph reaches a limit first.
std::string SourceFailingOnLine(int badLine) {
  std::string source;
  for (int line = 1; line < badLine; ++line) {
    source += line % 7 == 1 ? ".topic T" + std::to_string(line) + "\r\n" : "text\r\n";
  }
  return source + ".bad\r\n";
}

TEST(LimitsProcessTest, LineNumbersOfMessagesAreA16BitCount) {
  struct Case {
    int BadLine;
    std::string Printed;  // after the banner
  };
  const Case cases[] = {
      {32767, "Error: OUT.HLP(32767): TOPIC expected\r\n"},
      {32768, "Error: OUT.HLP TOPIC expected"},  // negative: no number, no line end
      {40000, "Error: OUT.HLP TOPIC expected"},
      {65536, "Error: OUT.HLP TOPIC expected"},  // 0
      {70000, "Error: OUT.HLP(4464): TOPIC expected\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.BadLine);
    LimitRun run = Compile(SourceFailingOnLine(c.BadLine));
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Printed, std::string(kBanner) + c.Printed);
  }
}

TEST(LimitsProcessTest, ASourceOf2GiBIsAnErrorBeforeTheHelpFileIsCreated) {
  TempDir dir;
  // Sparse: the source takes no room on the disk.
  WriteFileBytes(dir / "big.txt", "");
  ASSERT_EQ(::truncate((dir / "big.txt").c_str(), 2147483648LL), 0);
  auto result = RunKolt(dir.path(), {"big"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.StandardOutput,
            std::string(kBanner) + "Error:  Error encountered in file BIG.TXT");
  EXPECT_FALSE(FileExists(dir / "big.hlp"));
}

}  // namespace
}  // namespace kolt
