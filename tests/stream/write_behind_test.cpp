// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "stream/write_behind.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/faulty_file_system.h"
#include "platform/memory_file_system.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

std::span<const std::byte> Bytes(std::string_view text) {
  return std::as_bytes(std::span(text.data(), text.size()));
}

// A file created on a disk in memory with records held for it, and the line
// count they carry.
struct Scene {
  // By default no overwrite is kept: each is made when its record is.
  explicit Scene(WriteBehind::Capacity capacity = {64, 16, 8, 0, 0, 0}) {
    File = Files.Create(Path).Value();
    MessageLog.SetLineCountSource(&LineCount);
    MessageLog.SetLocation("OUT.HLP");
    Behind.emplace(Files, MessageLog, File, "OUT.HLP", capacity);
  }
  ~Scene() {
    Behind.reset();
    Files.Close(File);
  }

  void Record(std::int16_t line, std::int32_t position, std::string_view text) {
    LineCount = line;
    Behind->Record(position, Bytes(text));
  }
  // The exit code if carrying out ended the run.
  std::optional<int> CarryOut() {
    try {
      Behind->CarryOut();
    } catch (const FatalExit& exit) {
      return exit.ExitCode;
    }
    return std::nullopt;
  }
  // The bytes on the disk.
  std::string Left() const { return Disk.Contents(Path).value_or("(no file)"); }

  MemoryFileSystem Disk;
  std::string Path = "out.hlp";
  FaultyFileSystem Files{Disk};
  CapturingConsole Console;
  Messages MessageLog{Console};
  std::int16_t LineCount = 0;
  FileHandle File = kNoFile;
  std::optional<WriteBehind> Behind;
};

TEST(WriteBehindTest, NothingIsWrittenBeforeCarryingOutThenEveryRecordInOneOrFewWrites) {
  Scene scene;
  scene.Record(1, 4, "abcdef");  // new bytes, after a gap
  scene.Record(2, 10, "ghij");   // appended
  scene.Record(3, 6, "XY");      // a fix-up among them
  scene.Record(4, 0, "HEAD");    // below them, in the gap
  EXPECT_EQ(scene.Files.Calls(FileOperation::kWrite), 0);
  EXPECT_EQ(scene.CarryOut(), std::nullopt);
  EXPECT_EQ(scene.Left(), "HEADabXYefghij");
  EXPECT_EQ(scene.Files.Calls(FileOperation::kWrite), 2);
  // A fix-up of bytes already carried out goes below the next new bytes.
  scene.Record(5, 14, "kl");
  scene.Record(6, 2, "zz");
  EXPECT_EQ(scene.CarryOut(), std::nullopt);
  EXPECT_EQ(scene.Left(), "HEzzabXYefghijkl");
  EXPECT_EQ(scene.Console.text(), "");
}

TEST(WriteBehindTest, RecordsThatDoNotFitAreCarriedOutFirst) {
  Scene scene({8, 4, 3, 0, 0, 0});
  scene.Record(1, 0, "abcdef");
  scene.Record(2, 6, "ghij");  // more new bytes than are held
  EXPECT_EQ(scene.Left(), "abcdef");
  scene.Record(3, 1, "B");     // below
  scene.Record(4, 2, "CDEF");  // more kept bytes than are held
  EXPECT_EQ(scene.Left(), "aBcdefghij");
  EXPECT_EQ(scene.CarryOut(), std::nullopt);
  EXPECT_EQ(scene.Left(), "aBCDEFghij");
}

TEST(WriteBehindTest, AMergedWriteThatFailsOnceIsMadeAgainRecordByRecord) {
  Scene scene;
  scene.Files.Inject(
      Fault{.Operation = FileOperation::kWrite, .Call = 1, .Kind = FaultKind::kShort});
  scene.Record(1, 0, "abcd");
  scene.Record(2, 4, "efgh");
  scene.Record(3, 2, "XY");
  EXPECT_EQ(scene.CarryOut(), std::nullopt);
  EXPECT_EQ(scene.Left(), "abXYefgh");
  EXPECT_EQ(scene.Files.Calls(FileOperation::kWrite), 4);
  EXPECT_EQ(scene.Console.text(), "");
}

struct FailureCase {
  const char* What;
  Fault Injected;
  std::string Left;
  std::string Message;
};

// The first record that fails again is reported with its own line count;
// nothing after it is written, and what the merged writes put beyond the
// file as it then stands is cut off.
TEST(WriteBehindTest, TheFirstRecordThatFailsAgainIsReportedWithItsOwnLineCount) {
  const FailureCase cases[] = {
      {"the disk is full from the merged write on",
       {.Operation = FileOperation::kWrite,
        .Call = 2,
        .Kind = FaultKind::kDiskFull,
        .LaterCallsToo = true},
       "1234",
       "Error: OUT.HLP(2): Disk full encountered writting file OUT.HLP\r\n"},
      {"writes are refused from the record below the new bytes on",
       {.Operation = FileOperation::kWrite,
        .Call = 3,
        .Kind = FaultKind::kRefused,
        .LaterCallsToo = true},
       "1234",
       "Error: OUT.HLP(2): Error encountered in file OUT.HLP\r\n"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.What);
    Scene scene;
    scene.Record(1, 0, "1234");
    ASSERT_EQ(scene.CarryOut(), std::nullopt);
    scene.Files.Inject(c.Injected);
    scene.Record(2, 4, "abcd");
    scene.Record(3, 8, "efgh");
    scene.Record(4, 1, "X");
    EXPECT_EQ(scene.CarryOut(), 1);
    EXPECT_EQ(scene.Left(), c.Left);
    EXPECT_EQ(scene.Console.text(), c.Message);
  }
}

// Under a file size limit (the program ignores SIGXFSZ) a write that starts
// at the limit fails, as it would have failed at that record: every record
// before it, one below the new bytes included, is on disk, and the failure
// is reported.
TEST(WriteBehindTest, AWriteStoppedByAFileSizeLimitFindsEveryEarlierRecordWritten) {
  TempDir dir;
  std::string path = dir / "out.hlp";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    IgnoreWriteSignals();
    CapturingConsole console;
    Messages messages(console);
    FileSystem& files = PosixFileSystem();
    FileHandle file = files.Create(path).Value();
    WriteBehind behind(files, messages, file, "OUT.HLP");
    behind.Record(0, Bytes("1234"));
    behind.CarryOut();
    rlimit limit{4, 4};
    setrlimit(RLIMIT_FSIZE, &limit);
    behind.Record(1, Bytes("X"));     // below what is carried out next
    behind.Record(4, Bytes("abcd"));  // where the limit is
    try {
      behind.CarryOut();
    } catch (const FatalExit& exit) {
      _exit(exit.ExitCode);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(ReadFileBytes(path), "1X34");
}

// A record below bytes an earlier carrying out wrote is an overwrite: kept
// while only the room for records runs out, and made by the next carrying
// out of another cause, those close together in one write of the span they
// fall in, read back first.
TEST(WriteBehindTest, OverwritesWaitForACarryingOutOfAnotherCauseAndGoOutBySpans) {
  Scene scene({.NewBytes = 8,
               .KeptBytes = 16,
               .Records = 8,
               .OverwriteBytes = 16,
               .Overwrites = 4,
               .SpanBytes = 64});
  scene.Record(1, 0, "abcdefgh");
  ASSERT_EQ(scene.CarryOut(), std::nullopt);
  scene.Record(2, 8, "ijkl");
  scene.Record(3, 1, "B");
  scene.Record(4, 5, "F");
  scene.Record(5, 12, "mnop");
  scene.Record(6, 16, "q");  // no room: the new bytes go, the overwrites wait
  EXPECT_EQ(scene.Left(), "abcdefghijklmnop");
  EXPECT_EQ(scene.Files.Calls(FileOperation::kWrite), 2);
  EXPECT_EQ(scene.Files.Calls(FileOperation::kRead), 0);
  EXPECT_EQ(scene.CarryOut(), std::nullopt);
  EXPECT_EQ(scene.Left(), "aBcdeFghijklmnopq");
  EXPECT_EQ(scene.Files.Calls(FileOperation::kWrite), 4);
  EXPECT_EQ(scene.Files.Calls(FileOperation::kRead), 1);
  EXPECT_EQ(scene.Console.text(), "");
}

TEST(WriteBehindTest, WithoutItsMemoryItIsNotReady) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer ends the program on a request this large";
#endif
  Scene scene({std::size_t{1} << 62, 16, 8, 0, 0, 0});
  EXPECT_FALSE(scene.Behind->Ready());
}

}  // namespace
}  // namespace kolt
