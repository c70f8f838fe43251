#include "stream/object_stream.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

#include <string>

namespace kolt {
namespace {

using testing::ReadFileBytes;

class ObjectStreamTest : public ::testing::Test {
 protected:
  testing::TempDir dir_;
  std::string path_ = dir_ / "file.bin";
};

TEST_F(ObjectStreamTest, WaitingBytesReachTheDiskOnlyWhenWrittenOut) {
  ObjectStream stream(PosixFileSystem());
  stream.Initialise(path_, ModeCreate, 4);
  stream.Write("abcd", 4);  // fills the buffer but does not write it out
  EXPECT_EQ(ReadFileBytes(path_), "");
  stream.Write("e", 1);  // finds it full: writes it out first
  EXPECT_EQ(ReadFileBytes(path_), "abcd");
  stream.Seek(stream.Position());  // a seek always writes out waiting bytes
  EXPECT_EQ(ReadFileBytes(path_), "abcde");
  stream.Close();
}

TEST_F(ObjectStreamTest, ReadPastTheEndZeroesTheWholeDestination) {
  testing::WriteFileBytes(path_, "xy");
  ObjectStream stream(PosixFileSystem());
  stream.Initialise(path_, ModeOpenRead, 1024);
  char bytes[4] = {'1', '2', '3', '4'};
  stream.Read(bytes, 3);
  EXPECT_EQ(stream.Status(), StreamReadError);
  EXPECT_EQ(std::string(bytes, 4), std::string("\0\0\0" "4", 4));
  EXPECT_EQ(stream.Position(), -1);
}

}  // namespace
}  // namespace kolt
