// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Messages of the table that no other process test produces, each made by
// the real binary from a real situation and compared byte for byte. The
// others are produced elsewhere: "File not found: " in the driver's process
// tests; "Could not find ", "Could not create ", "TOPIC expected",
// "Unterminated topic reference: ...", "Redefinition of ", "Topic referenced
// but not defined: " and "Help file would overwrite the source: " in the
// compiler's; "Topic too large." and "Too many topics." in the limits tests.
// "Internal error." has no way to come from a run (the run registers every
// type it stores); the named file stream's tests produce it in process.

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/banner.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::FileExists;
using testing::ReadFileBytes;
using testing::RunKolt;
using testing::TempDir;
using testing::WriteFileBytes;

struct MessageCase {
  const char* What;
  std::function<void(const TempDir&)> Prepare;
  std::vector<std::string> Arguments;
  std::string Message;  // printed after the banner
};

void WriteSource(const TempDir& dir, const std::string& source) {
  WriteFileBytes(dir / "src.txt", source);
}

void Link(const TempDir& dir, const char* target, const char* name) {
  ASSERT_EQ(symlink(target, (dir / name).c_str()), 0) << name;
}

const std::vector<MessageCase>& MessageCases() {
  static const std::vector<MessageCase> cases = {
      {"a comma with no name after it",
       [](const TempDir& dir) { WriteSource(dir, ".topic A,\r\nText.\r\n"); },
       {"src.txt", "out.hlp"},
       "Error: OUT.HLP(1): Expected topic definition\r\n"},
      {"a number that is not one",
       [](const TempDir& dir) { WriteSource(dir, ".topic A\r\nx\r\n.topic B = 12ab\r\n"); },
       {"src.txt", "out.hlp"},
       "Error: OUT.HLP(3): Expected numeric\r\n"},
      // Reading a process's own memory at offset 0 fails: nothing is mapped
      // there. The source is read before the help file is created.
      {"a source whose reading the system refuses",
       [](const TempDir& dir) { Link(dir, "/proc/self/mem", "mem.txt"); },
       {"mem.txt", "out.hlp"},
       "Error:  Error encountered in file MEM.TXT"},
      // The first write-out comes when topic B patches the reference to it.
      {"a help file on a full disk",
       [](const TempDir& dir) {
         WriteSource(dir, ".topic A\r\nSee {B}.\r\n.topic B\r\nx\r\n");
         Link(dir, "/dev/full", "full.hlp");
       },
       {"src.txt", "full.hlp"},
       "Error: FULL.HLP(3): Disk full encountered writting file FULL.HLP\r\n"},
  };
  return cases;
}

TEST(MessageTableProcessTest, EachMessageComesWithItsExactBytes) {
  for (const MessageCase& c : MessageCases()) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    c.Prepare(dir);
    auto result = RunKolt(dir.path(), c.Arguments);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.StandardOutput, std::string(kBanner) + c.Message);
    EXPECT_EQ(result.StandardError, "");
    if (FileExists(dir / "out.hlp")) {
      EXPECT_FALSE(ReadFileBytes(dir / "out.hlp").starts_with("FBHF"));
    }
  }
}

}  // namespace
}  // namespace kolt
