// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "stream/object_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/faulty_file_system.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Drives the buffered stream over real files in temporary folders, partly through a file system
// that counts calls and injects faults, to pin down when bytes reach the file and what a failure
// leaves behind. A stream must be initialised before use. Written bytes wait in the buffer until
// it is found full or an operation needs the file itself, so tests look at the file between calls.
// A failure goes through the OnError hook into the status, and later calls then leave the file
// alone. Positions are signed 32-bit numbers, and this is the largest.
constexpr std::int32_t kLargestPosition = std::numeric_limits<std::int32_t>::max();

// Records every call of the hook. By default it then does what the base
// hook does (Status takes the code); it can also leave Status alone, to show
// what a failing operation itself does or leaves undone.
class RecordingStream : public ObjectStream {
 public:
  struct Failure {
    StreamStatus Code;
    int Detail;
  };

  using ObjectStream::ObjectStream;

  void OnError(StreamStatus code, int detail) override {
    Failures.push_back({code, detail});
    // Without this call the status would stay clear, and the stream would not know that it had
    // failed.
    if (RecordStatus) ObjectStream::OnError(code, detail);
  }

  std::vector<Failure> Failures;
  bool RecordStatus = true;
};

class ObjectStreamTest : public ::testing::Test {
 protected:
  // Runs before each test, on a new fixture object with its own folder, so a test may change the
  // data file freely.
  void SetUp() override { WriteFileBytes(data_, "0123456789"); }

  // Must stay the first member: both paths below are built from it.
  TempDir dir_;
  std::string path_ = dir_ / "file.bin";
  std::string data_ = dir_ / "data.bin";  // holds "0123456789"
};

TEST_F(ObjectStreamTest, WaitingBytesReachTheDiskOnlyWhenWrittenOut) {
  ObjectStream stream(PosixFileSystem());
  stream.Initialise(path_, ModeCreate, 4);
  stream.Write("abcd", 4);  // fills the buffer but does not write it out
  EXPECT_EQ(ReadFileBytes(path_), "");
  stream.Write("e", 1);  // finds it full: writes it out first
  EXPECT_EQ(ReadFileBytes(path_), "abcd");
  // The position is 5 and does not change, yet the waiting byte still goes to the file.
  stream.Seek(stream.Position());  // a seek always writes out waiting bytes
  EXPECT_EQ(ReadFileBytes(path_), "abcde");
  stream.Close();
}

TEST_F(ObjectStreamTest, EveryOperationThatLooksAtTheFileWritesOutFirst) {
  const std::function<void(ObjectStream&)> operations[] = {
      [](ObjectStream& s) { s.Flush(); },
      [](ObjectStream& s) { s.Size(); },
      [](ObjectStream& s) { s.Seek(0); },
      [](ObjectStream& s) { s.ReadU8(); },
  };
  for (const auto& operation : operations) {
    ObjectStream stream(PosixFileSystem());
    // Creating empties what the previous round left at this path, so the check before the
    // operation finds no bytes.
    stream.Initialise(path_, ModeCreate, 16);
    stream.Write("abc", 3);
    ASSERT_EQ(ReadFileBytes(path_), "");
    // The stream is not closed before the file is checked, so only this operation can have written
    // the three bytes. The read also fails, as nothing follows them, but it writes out first.
    operation(stream);
    EXPECT_EQ(ReadFileBytes(path_), "abc");
  }
}

TEST_F(ObjectStreamTest, ReadPastTheEndZeroesTheWholeDestinationAndEveryLaterRead) {
  WriteFileBytes(path_, "xy");
  ObjectStream stream(PosixFileSystem());
  stream.Initialise(path_, ModeOpenRead, 1024);
  char bytes[4] = {'1', '2', '3', '4'};
  // Three bytes are asked for and the file has two. All three become zero, while the fourth byte
  // of the array, outside the request, keeps its value.
  stream.Read(bytes, 3);
  EXPECT_EQ(stream.Status(), StreamReadError);
  EXPECT_EQ(stream.ErrorDetail(), 0);
  // The literal is split because a 4 straight after the last zero would join its octal escape and
  // give one byte instead of two.
  EXPECT_EQ(std::string(bytes, 4), std::string("\0\0\0"
                                               "4",
                                               4));
  EXPECT_EQ(stream.Position(), -1);
  char later[2] = {'5', '6'};
  stream.Read(later, 2);
  EXPECT_EQ(std::string(later, 2), std::string(2, '\0'));
}

TEST_F(ObjectStreamTest, ASeekLandsInsideTheBufferOnlyAmongBytesReadIntoIt) {
  FaultyFileSystem files;
  ObjectStream stream(files);
  // The buffer size decides the counts below: the first read takes four bytes and leaves the file
  // at position 4.
  stream.Initialise(data_, ModeOpenRead, 4);
  EXPECT_EQ(stream.ReadU8(), '0');  // reads bytes 0 to 3
  stream.Seek(3);
  EXPECT_EQ(stream.ReadU8(), '3');
  EXPECT_EQ(files.Calls(FileOperation::kRead), 1);
  stream.Seek(4);  // just past the bytes read: the next read refills from there
  EXPECT_EQ(stream.ReadU8(), '4');
  EXPECT_EQ(files.Calls(FileOperation::kRead), 2);
  // The file already stood at 4 after the first read, so going on from there needed a read but no
  // seek.
  EXPECT_EQ(files.Calls(FileOperation::kSeek), 0);
  stream.Seek(1);  // before the buffer, which now holds bytes 4 to 7
  EXPECT_EQ(stream.ReadU8(), '1');
  EXPECT_EQ(files.Calls(FileOperation::kRead), 3);
  // After the second read the file stands at 8, so going back to 1 takes a real seek as well as a
  // third read.
  EXPECT_EQ(files.Calls(FileOperation::kSeek), 1);
}

TEST_F(ObjectStreamTest, WritesLandAtTheLogicalPositionAfterSeeksAndReads) {
  ObjectStream stream(PosixFileSystem());
  stream.Initialise(path_, ModeCreate, 16);
  stream.Write("abcdef", 6);
  stream.Seek(1);  // among waiting bytes: written out, not reached in the buffer
  stream.Write("B", 1);
  // Writes out the waiting B before moving, so the read that follows sees it.
  stream.Seek(0);
  char read[3];
  stream.Read(read, 3);
  // The read gave three bytes but may have buffered the rest of the file too. The D must still
  // land at 3, straight after what the caller has read, and leave the position at 4.
  stream.Write("D", 1);
  EXPECT_EQ(stream.Position(), 4);
  stream.Close();
  EXPECT_EQ(std::string(read, 3), "aBc");
  EXPECT_EQ(ReadFileBytes(path_), "aBcDef");
}

struct FailureCase {
  const char* What;
  std::vector<Fault> Faults;
  std::function<void(RecordingStream&, const std::string& data, const TempDir& dir)> Act;
  StreamStatus Code;
  // The system's error number where a call was refused, or 0 where no system error lies behind the
  // failure, as at the end of the file or on a short write.
  int Detail;
};

TEST_F(ObjectStreamTest, EachFailureCallsTheHookOnceWithItsCodeAndDetail) {
  using FO = FileOperation;
  auto openData = [](RecordingStream& s, const std::string& data) {
    s.Initialise(data, ModeOpenRead, 4);
  };
  auto create = [](RecordingStream& s, const TempDir& dir) {
    s.Initialise(dir / "out.bin", ModeCreate, 4);
  };
  // Five bytes into a four-byte buffer: the fifth finds it full.
  auto overflowBuffer = [&](auto& s, auto&, auto& dir) {
    create(s, dir);
    s.Write("abcde", 5);
  };
  const FailureCase cases[] = {
      {"open a missing file",
       {},
       [](auto& s, auto&, auto& dir) { s.Initialise(dir / "missing", ModeOpenRead, 4); },
       StreamInitError,
       ENOENT},
      {"create in a missing directory",
       {},
       [](auto& s, auto&, auto& dir) { s.Initialise(dir / "no/such", ModeCreate, 4); },
       StreamInitError,
       ENOENT},
      {"open refused",
       {{.Operation = FO::kOpen, .Error = EACCES}},
       [&](auto& s, auto& data, auto&) { openData(s, data); },
       StreamInitError,
       EACCES},
      {"read past the end",
       {},
       [&](auto& s, auto& data, auto&) {
         openData(s, data);
         // One byte more than the data file holds.
         char bytes[11];
         s.Read(bytes, sizeof bytes);
       },
       StreamReadError,
       0},
      {"read refused",
       {{.Operation = FO::kRead}},
       [&](auto& s, auto& data, auto&) {
         openData(s, data);
         s.ReadU8();
       },
       StreamAccessError,
       EIO},
      {"seek refused",
       {{.Operation = FO::kSeek}},
       [&](auto& s, auto& data, auto&) {
         // Fills the buffer with bytes 0 to 3, so that position 8 is out of its reach and the
         // refused seek is really made.
         openData(s, data);
         s.ReadU8();
         s.Seek(8);
         s.ReadU8();
       },
       StreamAccessError,
       EIO},
      {"size refused",
       {{.Operation = FO::kSize}},
       [&](auto& s, auto& data, auto&) {
         openData(s, data);
         s.Size();
       },
       StreamAccessError,
       EIO},
      {"write refused", {{.Operation = FO::kWrite}}, overflowBuffer, StreamAccessError, EIO},
      {"short write",
       {{.Operation = FO::kWrite, .Kind = FaultKind::kShort}},
       overflowBuffer,
       StreamWriteError,
       0},
      {"disk full",
       {{.Operation = FO::kWrite, .Kind = FaultKind::kDiskFull}},
       [&](auto& s, auto&, auto& dir) {
         create(s, dir);
         s.Write("ab", 2);
         // Two bytes fit in the buffer, so this flush makes the first write and is where the full
         // disk shows.
         s.Flush();
       },
       StreamWriteError,
       0},
      {"created file's close refused",
       {{.Operation = FO::kClose}},
       [&](auto& s, auto&, auto& dir) {
         // Nothing is written, so the only thing that can fail here is the close itself.
         create(s, dir);
         s.Close();
       },
       StreamAccessError,
       EIO},
      {"growing past 2^31 - 1",
       {},
       [&](auto& s, auto&, auto& dir) {
         create(s, dir);
         // Leaves room for a single byte: two from here would end at 2^31, one past the largest
         // position.
         s.Seek(kLargestPosition - 1);
         s.Write("ab", 2);
       },
       StreamWriteError,
       0},
  };
  for (const FailureCase& c : cases) {
    // A folder, data file and fault list of its own for each case, so that no earlier case can
    // cause a failure.
    TempDir dir;
    std::string data = dir / "data.bin";
    WriteFileBytes(data, "0123456789");
    FaultyFileSystem files;
    for (const Fault& fault : c.Faults) files.Inject(fault);
    RecordingStream stream(files);
    c.Act(stream, data, dir);
    // Must hold before the first entry is read below. It also shows that the calls made after a
    // failure, as in the seek case, do not report it again.
    ASSERT_EQ(stream.Failures.size(), 1u) << c.What;
    EXPECT_EQ(stream.Failures[0].Code, c.Code) << c.What;
    EXPECT_EQ(stream.Failures[0].Detail, c.Detail) << c.What;
    EXPECT_EQ(stream.Status(), c.Code) << c.What;
  }
}

TEST_F(ObjectStreamTest, AClosedReadOnlyFileReportsNoCloseFailure) {
  FaultyFileSystem files;
  // The same refusal is reported for a created file, as the table of failures shows; for a file
  // opened only for reading it is passed over.
  files.Inject({.Operation = FileOperation::kClose});
  RecordingStream stream(files);
  stream.Initialise(data_, ModeOpenRead, 4);
  stream.Close();
  EXPECT_TRUE(stream.Failures.empty());
}

TEST_F(ObjectStreamTest, AfterAFailureReadOnlyZeroesAndTheRestDoesNothing) {
  FaultyFileSystem files;
  ObjectStream stream(files);
  stream.Initialise(path_, ModeCreate, 16);
  stream.Write("ab", 2);
  stream.ReadU8();  // writes out "ab", then reads past the end
  ASSERT_EQ(stream.Status(), StreamReadError);
  // Counted after the failure, because the read itself had to write out the two waiting bytes. The
  // calls that follow must add nothing to either count.
  int writes = files.Calls(FileOperation::kWrite);
  int seeks = files.Calls(FileOperation::kSeek);

  stream.Write("cd", 2);
  stream.Seek(0);
  stream.Flush();
  EXPECT_EQ(stream.Position(), -1);
  EXPECT_EQ(stream.Size(), -1);
  char bytes[2] = {'x', 'y'};
  stream.Read(bytes, 2);
  // Closing a failed stream writes nothing more and does not replace the first error.
  stream.Close();

  EXPECT_EQ(std::string(bytes, 2), std::string(2, '\0'));
  EXPECT_EQ(files.Calls(FileOperation::kWrite), writes);
  EXPECT_EQ(files.Calls(FileOperation::kSeek), seeks);
  // The size was answered with -1 from the status alone, without asking the file system.
  EXPECT_EQ(files.Calls(FileOperation::kSize), 0);
  EXPECT_EQ(stream.Status(), StreamReadError);
  EXPECT_EQ(ReadFileBytes(path_), "ab");
}

TEST_F(ObjectStreamTest, PositionsStopAt2To31Minus1) {
  // A sparse file a little over 2 GiB takes no room on the disk.
  ASSERT_EQ(::truncate(data_.c_str(), std::int64_t{kLargestPosition} + 11), 0);
  RecordingStream sized(PosixFileSystem());
  sized.Initialise(data_, ModeOpenRead, 64);
  // The file is 11 bytes longer than the largest position, so its size cannot be returned and the
  // call fails instead of giving a truncated number.
  EXPECT_EQ(sized.Size(), -1);
  EXPECT_EQ(sized.Status(), StreamAccessError);

  RecordingStream read(PosixFileSystem());
  read.Initialise(data_, ModeOpenRead, 64);
  read.Seek(kLargestPosition - 5);
  char bytes[10];
  // The ten bytes do exist in the file, but reading them would end 5 past the largest position.
  // The status is therefore an access error, not the read error that marks the end of a file.
  read.Read(bytes, sizeof bytes);
  EXPECT_EQ(read.Status(), StreamAccessError);

  RecordingStream written(PosixFileSystem());
  written.Initialise(path_, ModeCreate, 64);
  written.Seek(kLargestPosition - 2);
  // Ends exactly on the largest position, which is still allowed; the single byte after it is the
  // first that does not fit.
  written.Write("ab", 2);
  EXPECT_EQ(written.Position(), kLargestPosition);
  EXPECT_TRUE(written.Failures.empty());
  written.Write("c", 1);
  EXPECT_EQ(written.Status(), StreamWriteError);
  // Destroyed without Close: nothing waiting is written out.
}

}  // namespace
}  // namespace kolt
