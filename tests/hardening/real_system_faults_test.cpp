// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Faults of the real system met by the real binary: a source that is a pipe,
// a source that exists but cannot be opened, a source gone between the
// existence test and the opening, a standard output that cannot be written,
// and a file size limit that a write of the help file meets. (A missing output directory, a source
// that is a directory and an interrupt while reading a pipe are covered by the compiler's process
// tests.)

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "driver/banner.h"
#include "hardening/in_process_run.h"
#include "platform/faulty_file_system.h"
#include "platform/limited_file_system.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::FileExists;
using testing::ProcessOptions;
using testing::ReadFileBytes;
using testing::RunKolt;
using testing::TempDir;
using testing::WriteFileBytes;

// Forward and backward references and one that is never defined, so that the
// run patches, seeks and warns.
const std::string kSource =
    ".topic Intro\r\n"
    "Welcome. See {the details:Details}.\r\n"
    "\r\n"
    ".topic Details\r\n"
    "Back to {Intro}. Also {Missing}.\r\n";

struct Compiled {
  std::string Printed;
  std::string HelpFile;
};

Compiled CompileRegularFile(const std::string& source) {
  TempDir dir;
  WriteFileBytes(dir / "src.txt", source);
  auto result = RunKolt(dir.path(), {"src.txt", "out.hlp"});
  EXPECT_EQ(result.ExitCode, 0);
  return {result.StandardOutput, ReadFileBytes(dir / "out.hlp")};
}

TEST(RealSystemFaultsTest, ASourceThatIsAPipeCompilesLikeAFile) {
  Compiled expected = CompileRegularFile(kSource);
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
  ProcessOptions options;
  options.Arguments = {"pipe.txt", "out.hlp"};
  options.WorkingDirectory = dir.path();
  testing::RunningProcess kolt(options);
  // kolt waits in its open until a writer comes; it then reads to the end.
  int writer = open((dir / "pipe.txt").c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  // In two pieces, so that the source does not arrive in one read.
  std::size_t half = kSource.size() / 2;
  ASSERT_EQ(write(writer, kSource.data(), half), static_cast<ssize_t>(half));
  ASSERT_TRUE(kolt.WaitForOutput(std::string(kBanner)));
  ASSERT_EQ(write(writer, kSource.data() + half, kSource.size() - half),
            static_cast<ssize_t>(kSource.size() - half));
  close(writer);
  auto result = kolt.Wait();
  EXPECT_EQ(result.ExitCode, 0);
  EXPECT_EQ(result.StandardOutput, expected.Printed);
  EXPECT_EQ(testing::HexDump(ReadFileBytes(dir / "out.hlp")), testing::HexDump(expected.HelpFile));
}

// A socket passes the existence test and cannot be opened, as a source
// removed after the test would.
TEST(RealSystemFaultsTest, ASourceThatExistsButCannotBeOpened) {
  TempDir dir;
  int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listening, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string path = dir / "sock.txt";
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  auto result = RunKolt(dir.path(), {"sock"});
  close(listening);
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_EQ(result.StandardOutput, std::string(kBanner) + "Error:  Could not find SOCK.TXT");
  EXPECT_FALSE(FileExists(dir / "sock.hlp"));
}

// The process cannot be stopped between its existence test and its open, so
// the removal is staged in process: the file system removes the source just
// before opening it, which is what the run meets when the removal comes
// between the two.
class RemovedBeforeOpening : public FaultyFileSystem {
 public:
  Result<FileHandle> OpenRead(const std::string& path) override {
    std::remove(path.c_str());
    return FaultyFileSystem::OpenRead(path);
  }
};

TEST(RealSystemFaultsTest, ASourceRemovedAfterTheExistenceTest) {
  testing::RunDirectory run;
  WriteFileBytes(run.Files.SourcePath, kSource);
  RemovedBeforeOpening files;
  testing::RunOutcome outcome = testing::RunInProcess(run.Files, files);
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_EQ(outcome.Printed, "Error:  Could not find SOURCE.TXT");
  EXPECT_FALSE(FileExists(run.Files.OutputPath));
}

// Standard output on a full disk: every write of a message fails, and the
// program goes on as if it had been written.
TEST(RealSystemFaultsTest, AStandardOutputThatCannotBeWrittenChangesNothing) {
  Compiled expected = CompileRegularFile(kSource);
  struct Case {
    std::string Source;
    int ExitCode;
  };
  const Case cases[] = {{kSource, 0}, {kSource + ".topic Intro\r\n", 1}};
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes(dir / "src.txt", c.Source);
    ProcessOptions options;
    options.Program = "/bin/sh";
    options.Arguments = {"-c", "exec \"$0\" \"$@\" >/dev/full", KOLT_BINARY, "src.txt", "out.hlp"};
    options.WorkingDirectory = dir.path();
    auto result = testing::RunProcess(options);
    EXPECT_EQ(result.Signal, 0);
    EXPECT_EQ(result.ExitCode, c.ExitCode);
    EXPECT_EQ(result.StandardError, "");
    std::string written = ReadFileBytes(dir / "out.hlp");
    if (c.ExitCode == 0) {
      EXPECT_EQ(testing::HexDump(written), testing::HexDump(expected.HelpFile));
    } else {
      EXPECT_FALSE(written.starts_with("FBHF"));
    }
  }
}

// The real binary, whose write-outs are held back and merged, under the
// system's file size limit at every offset of a help file with forward
// references: it prints, exits with and leaves what a run in process leaves
// when each write-out is made at once on a disk whose space ends there.
// (SIGXFSZ is ignored, so that a write at the limit fails rather than ends
// the program.)
TEST(RealSystemFaultsTest, AFileSizeLimitLeavesWhatWritingEachWriteOutAtOnceLeaves) {
  Compiled clean = CompileRegularFile(kSource);
  for (std::size_t limit = 0; limit <= clean.HelpFile.size(); ++limit) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    testing::RunDirectory run;
    WriteFileBytes(run.Files.SourcePath, kSource);
    LimitedFileSystem files(run.Files.OutputPath, WriteLimit::kSpaceEndsAt,
                            static_cast<std::int64_t>(limit));
    testing::RunOutcome direct = testing::RunInProcess(
        run.Files, files, nullptr, testing::AllocationFaults::kNone, kDirectHelpFileWrites);
    bool directLeftFile = FileExists(run.Files.OutputPath);
    std::string directFile = directLeftFile ? ReadFileBytes(run.Files.OutputPath) : "";

    ProcessOptions options;
    options.Program = "/bin/sh";
    options.Arguments = {
        "-c", "trap '' XFSZ; exec prlimit --fsize=" + std::to_string(limit) + " \"$0\" \"$@\"",
        KOLT_BINARY, "source.txt", "out.hlp"};
    options.WorkingDirectory = run.Dir.path();
    auto result = testing::RunProcess(options);
    EXPECT_EQ(result.StandardError, "");
    EXPECT_EQ(result.ExitCode, direct.ExitCode);
    EXPECT_EQ(result.StandardOutput, std::string(kBanner) + direct.Printed);
    ASSERT_EQ(FileExists(run.Files.OutputPath), directLeftFile);
    if (directLeftFile) {
      EXPECT_EQ(testing::HexDump(ReadFileBytes(run.Files.OutputPath)),
                testing::HexDump(directFile));
    }
  }
}

}  // namespace
}  // namespace kolt
