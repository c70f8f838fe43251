// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-check --fix where the file system gets in the way: a source that
// changes while it runs, reads and writes that fail. Each leaves the
// source as it was, and says why.

#include "check/fix_sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/check_command.h"
#include "platform/console.h"
#include "platform/faulty_file_system.h"
#include "platform/memory_file_system.h"
#include "tool/diagnostics.h"

namespace kolt::check {
namespace {

constexpr std::string_view kSource = ".topic Contents\nSee {Content}.\n";
constexpr std::string_view kFixed = ".topic Contents\nSee {Contents}.\n";

struct FixResult {
  int ExitCode = 0;
  std::string Output;
  std::string Errors;
};

FixResult RunFix(FileSystem& files, std::vector<std::string_view> arguments) {
  CapturingConsole output;
  CapturingConsole errors;
  Diagnostics diagnostics(kCheckTool.Name, errors);
  ToolContext context{kCheckTool, output, diagnostics, files};
  int exitCode = RunCheckCommand(arguments, context, false);
  return {exitCode, output.text(), errors.text()};
}

// An editor saving the source between kolt-check's reading it and its
// writing the fixes: the second look at the file finds other bytes.
class EditedWhileFixing : public MemoryFileSystem {
 public:
  Result<FileHandle> OpenRead(const std::string& path) override {
    if (path == "s.txt" && ++opened_ == 2) Put(path, "the author's own edit\n");
    return MemoryFileSystem::OpenRead(path);
  }

 private:
  int opened_ = 0;
};

TEST(FixSourcesTest, ASourceThatChangesWhileItRunsIsLeftAsTheAuthorSavedIt) {
  EditedWhileFixing files;
  files.Put("s.txt", kSource);
  FixResult result = RunFix(files, {"--fix", "--quiet", "s.txt"});
  EXPECT_EQ(result.ExitCode, kCheckExitUnusable);
  EXPECT_EQ(result.Errors,
            "kolt-check: s.txt: changed while kolt-check --fix ran: nothing is changed\n");
  EXPECT_EQ(files.Contents("s.txt"), "the author's own edit\n");
  EXPECT_EQ(files.ListDirectory("."), std::vector<std::string>{"s.txt"});
}

// A read that fails, the first time or when the source is looked at again,
// a write, a close and a rename that fail: the source keeps its bytes and
// no file of kolt-check's is left beside it.
TEST(FixSourcesTest, AFailedReadOrWriteLeavesTheSource) {
  struct FaultCase {
    Fault Injected;
    std::string Errors;
  };
  const FaultCase cases[] = {
      {{FileOperation::kRead, 1, FaultKind::kRefused, EIO},
       "kolt-check: s.txt: Input/output error\n"},
      {{FileOperation::kRead, 3, FaultKind::kRefused, EIO},
       "kolt-check: s.txt: Input/output error\n"},
      {{FileOperation::kOpen, 2, FaultKind::kRefused, EACCES},
       "kolt-check: s.txt: Permission denied\n"},
      {{FileOperation::kWrite, 1, FaultKind::kDiskFull, ENOSPC},
       "kolt-check: s.txt: No space left on device\n"},
      {{FileOperation::kRename, 1, FaultKind::kRefused, EXDEV},
       "kolt-check: s.txt: Invalid cross-device link\n"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.Errors);
    MemoryFileSystem memory;
    memory.Put("s.txt", kSource);
    FaultyFileSystem files(memory);
    files.Inject(c.Injected);
    FixResult result = RunFix(files, {"--fix", "--quiet", "s.txt"});
    EXPECT_EQ(result.ExitCode, kCheckExitUnusable);
    EXPECT_NE(result.Errors.find(c.Errors.substr(0, c.Errors.size() - 1)), std::string::npos)
        << result.Errors;
    EXPECT_EQ(memory.Contents("s.txt"), kSource);
    EXPECT_EQ(memory.ListDirectory("."), std::vector<std::string>{"s.txt"});
  }
  MemoryFileSystem memory;
  memory.Put("s.txt", kSource);
  FixResult fixed = RunFix(memory, {"--fix", "--quiet", "s.txt"});
  EXPECT_EQ(fixed.ExitCode, kCheckExitClean);
  EXPECT_EQ(memory.Contents("s.txt"), kFixed);
}

}  // namespace
}  // namespace kolt::check
