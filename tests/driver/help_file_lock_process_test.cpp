// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Runs of kolt that write the same help file at once: each waits for the one
// before it, so the file is always one run's whole output and never a mix of
// two, however the runs interleave.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "driver/banner.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::FileExists;
using testing::ProcessOptions;
using testing::ReadFileBytes;
using testing::RunKolt;
using testing::RunningProcess;
using testing::TempDir;
using testing::WriteFileBytes;

// A source that takes kolt long enough for two runs to overlap, its topics
// named and sized after `word` so that two such sources give different files.
std::string LongSource(const std::string& word, int topics, int lines) {
  std::string source;
  for (int t = 0; t < topics; ++t) {
    source += ".topic " + word + std::to_string(t) + "\r\n";
    for (int l = 0; l < lines; ++l) {
      source += "The " + word + " line " + std::to_string(l) + " of topic " + std::to_string(t) +
                " refers to {" + word + std::to_string((t + 1) % topics) + "}.\r\n";
    }
  }
  return source;
}

// What kolt writes for a source when it runs alone.
std::string CompiledAlone(const TempDir& dir, const std::string& source) {
  WriteFileBytes(dir / "alone.txt", source);
  auto result = RunKolt(dir.path(), {"alone.txt", "alone.hlp"});
  EXPECT_EQ(result.ExitCode, 0);
  return ReadFileBytes(dir / "alone.hlp");
}

ProcessOptions Compile(const TempDir& dir, const std::string& source, const std::string& output) {
  ProcessOptions options;
  options.Arguments = {source, output};
  options.WorkingDirectory = dir.path();
  return options;
}

TEST(HelpFileLockProcessTest, TwoRunsRacingOnOneHelpFileLeaveOneRunsWholeOutput) {
  TempDir dir;
  const std::string first = LongSource("Alpha", 400, 12);
  const std::string second = LongSource("Beta", 150, 30);
  const std::string firstFile = CompiledAlone(dir, first);
  const std::string secondFile = CompiledAlone(dir, second);
  ASSERT_NE(firstFile.size(), secondFile.size());
  WriteFileBytes(dir / "first.txt", first);
  WriteFileBytes(dir / "second.txt", second);

  constexpr int kRounds = 40;
  int firstWon = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    // Either may start first; the later start's run is the one that lasts.
    bool firstStartsFirst = round % 2 == 0;
    RunningProcess early(Compile(dir, firstStartsFirst ? "first.txt" : "second.txt", "out.hlp"));
    RunningProcess late(Compile(dir, firstStartsFirst ? "second.txt" : "first.txt", "out.hlp"));
    auto earlyResult = early.Wait();
    auto lateResult = late.Wait();
    EXPECT_EQ(earlyResult.ExitCode, 0);
    EXPECT_EQ(lateResult.ExitCode, 0);
    EXPECT_EQ(earlyResult.StandardOutput, std::string(kBanner));
    EXPECT_EQ(lateResult.StandardOutput, std::string(kBanner));
    std::string written = ReadFileBytes(dir / "out.hlp");
    ASSERT_TRUE(written == firstFile || written == secondFile)
        << written.size() << " bytes, neither run's output";
    firstWon += written == firstFile ? 1 : 0;
  }
  // Not asserted: which run wins depends on the scheduler.
  RecordProperty("first_source_won", firstWon);
}

// The test holds the lock that kolt takes, from a process of its own, so that
// closing any other descriptor of the file here cannot drop it.
class LockHolder {
 public:
  explicit LockHolder(const std::string& path) {
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(release_), 0);
    child_ = ::fork();
    if (child_ == 0) {
      int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
      struct flock whole {};
      whole.l_type = F_WRLCK;
      whole.l_whence = SEEK_SET;
      char done = fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0 ? 'y' : 'n';
      ssize_t ignored = ::write(ready[1], &done, 1);
      ignored = ::read(release_[0], &done, 1);
      (void)ignored;
      ::_exit(0);
    }
    char locked = 'n';
    EXPECT_EQ(::read(ready[0], &locked, 1), 1);
    EXPECT_EQ(locked, 'y');
    ::close(ready[0]);
    ::close(ready[1]);
  }

  void Release() {
    if (child_ <= 0) return;
    char go = 'g';
    EXPECT_EQ(::write(release_[1], &go, 1), 1);
    int status = 0;
    ::waitpid(child_, &status, 0);
    child_ = -1;
  }

  ~LockHolder() {
    Release();
    ::close(release_[0]);
    ::close(release_[1]);
  }

 private:
  pid_t child_ = -1;
  int release_[2] = {-1, -1};
};

TEST(HelpFileLockProcessTest, ARunWaitsForTheLockBeforeItTruncatesTheHelpFile) {
  struct Case {
    const char* What;
    bool RemovedMeanwhile;  // the holder deletes the file before it lets go
  };
  const Case cases[] = {{"the file stays", false}, {"the file is deleted meanwhile", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    const std::string source = ".topic A\r\nWaited for.\r\n";
    const std::string expected = CompiledAlone(dir, source);
    WriteFileBytes(dir / "src.txt", source);
    WriteFileBytes(dir / "out.hlp", "another run's file");
    LockHolder holder(dir / "out.hlp");

    RunningProcess kolt(Compile(dir, "src.txt", "out.hlp"));
    ASSERT_TRUE(kolt.WaitForOutput(std::string(kBanner)));
    // However long kolt is given, it cannot get past the lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(ReadFileBytes(dir / "out.hlp"), "another run's file");
    if (c.RemovedMeanwhile) {
      ASSERT_EQ(::unlink((dir / "out.hlp").c_str()), 0);
    }
    holder.Release();

    auto result = kolt.Wait();
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.StandardOutput, std::string(kBanner));
    ASSERT_TRUE(FileExists(dir / "out.hlp"));
    EXPECT_EQ(ReadFileBytes(dir / "out.hlp"), expected);
  }
}

}  // namespace
}  // namespace kolt
