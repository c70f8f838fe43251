// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-export writes its one-file forms a piece at a time: an output of many
// topics, spread over many blocks, keeps every byte it had when it was built
// whole, into a file as on standard output; and a write that fails half-way
// leaves the old output whole and nothing beside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_testing.h"
#include "support/golden.h"

namespace kolt {
namespace {

using testing::Listing;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Topics of every shape the forms lay out: wrapped paragraphs long enough to
// be broken, unwrapped lines with tabs, code page 437 and UTF-8 bytes (wide
// ones too), literal braces, cross-references forward, backward, broken over
// lines and to no topic, topics of several numbers and one without names.
std::string ManyTopics() {
  std::string source;
  const int count = 150;
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    std::string next = "T" + std::to_string((i + 1) % count);
    std::string back = "T" + std::to_string((i + count - 7) % count);
    if (i % 50 == 49) {
      source += "\x1A\r\nA topic without a name, number " + n + ".\r\n";
      continue;
    }
    source += ".topic T" + n + (i % 3 == 0 ? "=" + std::to_string(1000 + i) : "") +
              (i % 4 == 0 ? ", Alias" + n : "") + "\r\n";
    source += "Topic " + n + " * leads to {the next one:" + next + "} and " +
              "its words _wrap_ at every width, # past the edge, with {a longer shown " +
              "text broken over lines:" + back +
              "}, caf\x82, na\xC3\xAFve, \xE4\xB8\xAD\xE6\x96\x87 " +
              "and [brackets](x) {{kept}.\r\n";
    source += "\r\n";
    source += "  Keys:\tF" + n + "\thelp\r\n";
    source += "  ```fence``` and {here:Nowhere" + n + "}\r\n";
    if (i % 5 == 0) {
      source += "\r\n";
      source += std::string(static_cast<std::size_t>(30 + i % 40), 'w') + " " +
                std::string(90, 'x') + " end.\r\n";
    }
  }
  return source;
}

struct Form {
  const char* Kind;
  const char* Golden;
};

constexpr Form kForms[] = {
    {"text", "tools/many_topics.txt"},
    {"markdown", "tools/many_topics.md"},
    {"source", "tools/many_topics-source.txt"},
};

TEST(ExportStreamingProcessTest, ManyTopicsGiveTheSameBytesIntoAFileAndOnStandardOutput) {
  TempDir dir;
  testing::CompileHelp(dir, "many", ManyTopics());
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.Kind);
    ProcessResult written =
        testing::RunExport(dir.path(), {"many.hlp", "--to", form.Kind, "-o", "out", "--force"});
    ASSERT_EQ(written.ExitCode, 0) << written.StandardError;
    const std::string bytes = ReadFileBytes(dir / "out");
    EXPECT_GT(bytes.size(), 40 * 1024u);
    EXPECT_TRUE(testing::MatchesGolden(bytes, form.Golden));
    ProcessResult printed =
        testing::RunExport(dir.path(), {"many.hlp", "--to", form.Kind, "-o", "-"});
    EXPECT_EQ(printed.ExitCode, 0) << printed.StandardError;
    EXPECT_TRUE(printed.StandardOutput == bytes);
  }
  // The text at another width keeps its layout too.
  ProcessResult narrow =
      testing::RunExport(dir.path(), {"many.hlp", "--to", "text", "--width", "17", "-o", "-"});
  EXPECT_EQ(narrow.ExitCode, 0) << narrow.StandardError;
  EXPECT_TRUE(testing::MatchesGolden(narrow.StandardOutput, "tools/many_topics-17.txt"));
}

// Topics of plain bytes only, which the text lays out a line at a time:
// wrapped paragraphs with runs of blanks, words longer than the width and
// cross-references broken over lines or at a line's end, unwrapped lines
// with long runs of leading blanks or longer than the width. The golden
// files were written by the build that laid out every character alone.
TEST(ExportStreamingProcessTest, PlainTopicsKeepTheirTextLayoutAtEveryWidth) {
  TempDir dir;
  testing::CompileHelp(dir, "plain",
                       ReadFileBytes(std::string(KOLT_TEST_DATA) + "/tools/plain_topics.txt"));
  for (const char* width : {"78", "23", "9"}) {
    SCOPED_TRACE(width);
    ProcessResult printed =
        testing::RunExport(dir.path(), {"plain.hlp", "--to", "text", "--width", width, "-o", "-"});
    EXPECT_EQ(printed.ExitCode, 0) << printed.StandardError;
    EXPECT_TRUE(testing::MatchesGolden(printed.StandardOutput,
                                       std::string("tools/plain_topics-") + width + ".txt"));
  }
}

// kolt-export under `prlimit --fsize=limit`, as a user's shell leaves
// SIGXFSZ.
testing::ProcessOptions ExportUnderLimit(const TempDir& dir, long limit, const char* kind) {
  testing::ProcessOptions options;
  options.Program = "/bin/sh";
  options.Arguments = {"-c",
                       "exec prlimit --fsize=" + std::to_string(limit) + " \"$0\" \"$@\"",
                       KOLT_EXPORT_BINARY,
                       "many.hlp",
                       "--to",
                       kind,
                       "-o",
                       "out",
                       "--force"};
  options.WorkingDirectory = dir.path();
  return options;
}

TEST(ExportStreamingProcessTest, AWriteThatFailsPartWayLeavesTheOldOutputWholeAndNothingStaged) {
  TempDir dir;
  testing::CompileHelp(dir, "many", ManyTopics());
  const std::string old = "what an earlier export wrote\n";
  for (const Form& form : kForms) {
    // Before the first byte, half-way, and one byte short.
    const long whole = static_cast<long>(ReadFileBytes(testing::GoldenPath(form.Golden)).size());
    for (long limit : {0L, whole / 2, whole - 1}) {
      SCOPED_TRACE(std::string(form.Kind) + " under the limit " + std::to_string(limit));
      WriteFileBytes(dir / "out", old);
      ProcessResult failed = testing::RunProcess(ExportUnderLimit(dir, limit, form.Kind));
      EXPECT_EQ(failed.Signal, 0);
      EXPECT_EQ(failed.ExitCode, 2);
      EXPECT_EQ(failed.StandardError, "kolt-export: out: File too large\n");
      EXPECT_EQ(ReadFileBytes(dir / "out"), old);
      EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"many.hlp", "many.txt", "out"}));
    }
  }
}

}  // namespace
}  // namespace kolt
