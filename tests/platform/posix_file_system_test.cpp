// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <limits>
#include <thread>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::TempDir;

// Pins down how results of system calls become the interface's own: done, short when space runs
// out, or refused, with the system's error code kept alongside. Some tests open descriptors with
// raw calls and pass them straight in as handles, to reach states that the interface does not
// offer, such as a directory open for reading. The interrupted read needs a second thread and a
// signal handler that counts in a global, which the test resets before use.
FileSystem& Files() {
  return PosixFileSystem();
}

// Create chooses between the calls Create and OpenRead; Error is the errno value expected from it.
struct OpenCase {
  const char* What;
  bool Create;
  std::string Name;  // inside the test directory
  int Error;
};

TEST(PosixFileSystemTest, OpensOnlyFilesAndReportsTheSystemsCode) {
  // A plain read-only open of a directory succeeds on POSIX systems, so EISDIR in the second case
  // has to come from a further check.
  const OpenCase cases[] = {
      {"a missing file", false, "missing", ENOENT},
      {"a directory, for reading", false, "sub", EISDIR},
      {"a directory, to create", true, "sub", EISDIR},
      {"in a missing directory", true, "none/file", ENOENT},
  };
  for (const OpenCase& c : cases) {
    TempDir dir;
    ::mkdir((dir / "sub").c_str(), 0755);
    Result<FileHandle> file =
        c.Create ? Files().Create(dir / c.Name) : Files().OpenRead(dir / c.Name);
    ASSERT_FALSE(file) << c.What;
    EXPECT_EQ(file.Error().Code, StatusCode::kCannotOpen) << c.What;
    EXPECT_EQ(file.Error().SystemError, c.Error) << c.What;
  }
}

TEST(PosixFileSystemTest, AFullDiskIsAShortWrite) {
  // Each write to this Linux device fails with ENOSPC, which stands in for a full disk without
  // filling one.
  int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  IoResult result = Files().Write(full, std::as_bytes(std::span("abc", 3)));
  ::close(full);
  EXPECT_EQ(result.Outcome, IoOutcome::kShort);
  // Running out of space counts as a short write even when not one byte was written.
  EXPECT_EQ(result.Count, 0u);
  EXPECT_EQ(result.SystemError, ENOSPC);
}

TEST(PosixFileSystemTest, OtherFailuresAreRefusals) {
  TempDir dir;
  testing::WriteFileBytes(dir / "file", "abc");
  Result<FileHandle> opened = Files().OpenRead(dir / "file");
  ASSERT_TRUE(opened);
  FileHandle readOnly = opened.Value();
  // Opened with the raw call because OpenRead refuses directories, while here the read itself has
  // to fail.
  int directory = ::open(dir.path().c_str(), O_RDONLY | O_CLOEXEC);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::byte bytes[4];

  IoResult write = Files().Write(readOnly, std::span<const std::byte>(bytes));
  IoResult read = Files().Read(directory, bytes);
  IoResult negativeSeek = Files().Seek(readOnly, -1);
  IoResult pipeSeek = Files().Seek(ends[0], 1);
  // The results are kept in variables, so the descriptors can be closed before anything is
  // checked.
  for (int fd : {readOnly, directory, ends[0], ends[1]}) ::close(fd);

  EXPECT_EQ(write.Outcome, IoOutcome::kRefused);
  EXPECT_EQ(write.SystemError, EBADF);
  EXPECT_EQ(read.Outcome, IoOutcome::kRefused);
  EXPECT_EQ(read.SystemError, EISDIR);
  EXPECT_EQ(negativeSeek.Outcome, IoOutcome::kRefused);
  EXPECT_EQ(pipeSeek.Outcome, IoOutcome::kRefused);
  EXPECT_EQ(pipeSeek.SystemError, ESPIPE);
}

TEST(PosixFileSystemTest, LengthsBeyond2To31Minus1AreRefused) {
  TempDir dir;
  std::string path = dir / "large";
  testing::WriteFileBytes(path, "");
  // Held in 64 bits so that largest + 1 below is 2147483648 and does not overflow.
  auto largest = std::int64_t{std::numeric_limits<std::int32_t>::max()};
  Result<FileHandle> opened = Files().OpenRead(path);
  ASSERT_TRUE(opened);
  FileHandle file = opened.Value();
  std::int32_t size = 0;

  ASSERT_EQ(::truncate(path.c_str(), largest), 0);  // sparse: takes no room
  IoResult atTheLimit = Files().Size(file, size);
  EXPECT_EQ(atTheLimit.Outcome, IoOutcome::kDone);
  EXPECT_EQ(size, largest);
  ASSERT_EQ(::truncate(path.c_str(), largest + 1), 0);
  // The file has grown while open, so the length has to be asked for anew and not remembered from
  // opening.
  IoResult beyond = Files().Size(file, size);
  Files().Close(file);
  EXPECT_EQ(beyond.Outcome, IoOutcome::kRefused);
  EXPECT_EQ(beyond.SystemError, EOVERFLOW);
}

// volatile sig_atomic_t is the type that a signal handler may portably write to.
volatile std::sig_atomic_t g_interruptions = 0;
extern "C" void CountInterruption(int) {
  g_interruptions = g_interruptions + 1;
}

TEST(PosixFileSystemTest, AnInterruptedReadIsRetried) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  struct sigaction action {
  }, previous{};
  action.sa_handler = CountInterruption;  // no SA_RESTART: the read fails with EINTR
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGUSR1, &action, &previous);
  g_interruptions = 0;
  // Taken here, on the thread that will read; inside the lambda it would name the writer.
  pthread_t reader = ::pthread_self();
  std::thread writer([&] {
    // Interrupts the read, which by then has long been waiting, and only
    // then gives it something to read.
    while (g_interruptions == 0) {
      // Sleeping before each signal gives the read time to block. More than one signal may be sent
      // before the count is seen to change, so the read may have to be retried several times.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ::pthread_kill(reader, SIGUSR1);
    }
    EXPECT_EQ(::write(ends[1], "x", 1), 1);
  });
  std::byte byte[1];
  IoResult result = Files().Read(ends[0], byte);
  // Joined before the old handler returns: a signal sent later could meet the default action of
  // SIGUSR1, which ends the process. The writer also still needs its end of the pipe.
  writer.join();
  ::sigaction(SIGUSR1, &previous, nullptr);
  ::close(ends[0]);
  ::close(ends[1]);
  EXPECT_EQ(result.Outcome, IoOutcome::kDone);
  EXPECT_EQ(result.Count, 1u);
}

TEST(PosixFileSystemTest, RemoveAndQueryReportWhatIsThere) {
  TempDir dir;
  testing::WriteFileBytes(dir / "file", "");
  EXPECT_TRUE(Files().QueryAttributes(dir / "file"));
  EXPECT_TRUE(Files().QueryAttributes(dir.path()));
  EXPECT_TRUE(Files().Remove(dir / "file"));
  EXPECT_FALSE(Files().QueryAttributes(dir / "file"));
  Status gone = Files().Remove(dir / "file");
  // A failed removal is reported as kCannotWrite, unlike the kCannotOpen of a failed open.
  EXPECT_EQ(gone.Code, StatusCode::kCannotWrite);
  EXPECT_EQ(gone.SystemError, ENOENT);
}

}  // namespace
}  // namespace kolt
