// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The unified diff that kolt-format --check and kolt-check --fix --dry-run
// print: exact hunks for a few changes, and GNU patch turning the first
// text into the second for many random ones.

#include "tool/unified_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::RunProcess;
using testing::TempDir;
using testing::WriteFileBytes;

// Checks unified diffs in two ways: small texts whose whole diff is written out by hand, and
// random texts whose diff is handed to GNU patch. A random round builds a first text, edits it
// line by line into a second, and expects patch to give back the second byte for byte. When the
// two texts differ, the same pair also goes to the streaming writer in pieces, and Finish is
// called before its output is read.
struct DiffCase {
  const char* Name;
  std::string Before;
  std::string After;
  std::string Diff;
};

TEST(UnifiedDiffTest, ExactHunks) {
  const DiffCase cases[] = {
      {"the same text", "a\nb\n", "a\nb\n", ""},
      {"one line changed between others", "1\n2\n3\n4\n5\n6\n7\n", "1\n2\n3\nx\n5\n6\n7\n",
       "--- f\n+++ f\n@@ -1,7 +1,7 @@\n 1\n 2\n 3\n-4\n+x\n 5\n 6\n 7\n"},
      {"a line added to an empty text", "", "a\n", "--- f\n+++ f\n@@ -0,0 +1,1 @@\n+a\n"},
      {"the last line loses its line end", "a\nb\n", "a\nb",
       "--- f\n+++ f\n@@ -1,2 +1,2 @@\n a\n-b\n+b\n\\ No newline at end of file\n"},
      {"a moved line is one removal and one addition", "a\nb\nc\n", "b\nc\na\n",
       "--- f\n+++ f\n@@ -1,3 +1,3 @@\n-a\n b\n c\n+a\n"},
      {"changes seven lines apart: two hunks", "x\n1\n2\n3\n4\n5\n6\n7\ny\n",
       "X\n1\n2\n3\n4\n5\n6\n7\nY\n",
       "--- f\n+++ f\n@@ -1,4 +1,4 @@\n-x\n+X\n 1\n 2\n 3\n@@ -6,4 +6,4 @@\n 5\n 6\n 7\n-y\n+Y\n"},
      {"six apart: one hunk", "x\n1\n2\n3\n4\n5\n6\ny\n", "X\n1\n2\n3\n4\n5\n6\nY\n",
       "--- f\n+++ f\n@@ -1,8 +1,8 @@\n-x\n+X\n 1\n 2\n 3\n 4\n 5\n 6\n-y\n+Y\n"},
  };
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(UnifiedDiff("f", c.Before, c.After), c.Diff);
  }
}

// Lines from a few words, some ended by CR LF, the last one at times
// without a line end.
std::string RandomText(std::mt19937& random, std::size_t lines) {
  static const char* const kWords[] = {"a", "b", "c", ".topic A", "", "d e"};
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) {
    text += kWords[random() % std::size(kWords)];
    text += random() % 4 == 0 ? "\r\n" : "\n";
  }
  // Takes off the '\n' alone, so a text that ended in CR LF keeps a bare '\r' as its last byte.
  if (!text.empty() && random() % 3 == 0) text.pop_back();
  return text;
}

// Goes through the text line by line: of six equal chances one drops the line, one puts new lines
// before it, one replaces it and three keep it.
std::string Mutated(std::mt19937& random, const std::string& text) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    end = end == std::string::npos ? text.size() : end + 1;
    switch (random() % 6) {
      case 0:
        break;  // removed
      case 1:
        out += RandomText(random, 1 + random() % 3);
        // The inserted text may have lost its last line end, which would join it to the line that
        // follows.
        if (!out.empty() && out.back() != '\n') out += '\n';
        out += text.substr(at, end - at);
        break;
      case 2:
        out += "changed\n";
        break;
      default:
        out += text.substr(at, end - at);
    }
    at = end;
  }
  return out;
}

TEST(UnifiedDiffTest, GnuPatchAppliesIt) {
  if (std::string(KOLT_PATCH).empty()) GTEST_FAIL() << "GNU patch is needed";
  std::mt19937 random(25);
  TempDir dir;
  for (int round = 0; round < 150; ++round) {
    std::string before = RandomText(random, random() % 40);
    std::string after =
        round % 10 == 0 ? RandomText(random, random() % 40) : Mutated(random, before);
    std::string diff = UnifiedDiff("f", before, after);
    if (before == after) {
      EXPECT_EQ(diff, "");
      continue;
    }
    SCOPED_TRACE(diff);
    WriteFileBytes(dir / "f", before);
    WriteFileBytes(dir / "f.diff", diff);
    ProcessOptions options;
    options.Program = KOLT_PATCH;
    options.Arguments = {"--quiet", "--force", "--no-backup-if-mismatch", "f", "f.diff"};
    options.WorkingDirectory = dir.path();
    ProcessResult result = RunProcess(options);
    ASSERT_EQ(result.ExitCode, 0) << result.StandardOutput << result.StandardError;
    ASSERT_EQ(ReadFileBytes(dir / "f"), after);

    // The same texts given to the writer in pieces cut anywhere, lines
    // among them: a diff that patch applies, the same when in one piece.
    std::size_t pieces = 1 + random() % 4;
    std::vector<std::size_t> cutsBefore{0, before.size()};
    std::vector<std::size_t> cutsAfter{0, after.size()};
    for (std::size_t k = 1; k < pieces; ++k) {
      // The + 1 lets a cut fall at the very end and keeps the modulus from being zero for an empty
      // text.
      cutsBefore.push_back(random() % (before.size() + 1));
      cutsAfter.push_back(random() % (after.size() + 1));
    }
    // In order, neighbouring cuts give lengths that cannot wrap below zero: cuts 0, 4, 4, 10 make
    // pieces of 4, 0 and 6 bytes.
    std::sort(cutsBefore.begin(), cutsBefore.end());
    std::sort(cutsAfter.begin(), cutsAfter.end());
    CapturingConsole written;
    UnifiedDiffWriter writer("f", written);
    for (std::size_t k = 0; k < pieces; ++k) {
      writer.Add(before.substr(cutsBefore[k], cutsBefore[k + 1] - cutsBefore[k]),
                 after.substr(cutsAfter[k], cutsAfter[k + 1] - cutsAfter[k]));
    }
    EXPECT_TRUE(writer.Finish());
    if (pieces == 1) {
      EXPECT_EQ(written.text(), diff);
    }
    // The first patch run turned f into the second text, so the first text is put back before
    // patch runs again.
    WriteFileBytes(dir / "f", before);
    WriteFileBytes(dir / "f.diff", written.text());
    result = RunProcess(options);
    ASSERT_EQ(result.ExitCode, 0) << written.text() << result.StandardOutput
                                  << result.StandardError;
    ASSERT_EQ(ReadFileBytes(dir / "f"), after) << written.text();
  }
}

}  // namespace
}  // namespace kolt
