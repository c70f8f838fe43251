// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_file_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "helpformat/help_format_testing.h"

namespace kolt {
namespace {

using testing::CreateHelpStream;
using testing::HexBytes;
using testing::HexDump;
using testing::Paragraph;
using testing::Repeated;
using testing::TopicToWrite;
using testing::WriteHelpFile;

class HelpFileWriterTest : public ::testing::Test {
 protected:
  // The bytes on the disk.
  std::string Written() const { return disk_.Contents(path_).value_or("(no file)"); }

  MemoryFileSystem disk_;
  std::string path_ = "OUT.HLP";
  CapturingConsole console_;
  Messages messages_{console_};
};

std::shared_ptr<CompiledTopic> TopicOf(std::initializer_list<TextParagraph> paragraphs) {
  auto topic = std::make_shared<CompiledTopic>();
  for (const TextParagraph& paragraph : paragraphs) topic->AppendParagraph(paragraph);
  return topic;
}

TEST_F(HelpFileWriterTest, AFileWithoutTopicsIs18Bytes) {
  EXPECT_EQ(HexDump(WriteHelpFile(disk_, path_, {})),
            HexDump(HexBytes("46 42 48 46 0A 00 00 00 0C 00 00 00  11 27 00 00 00 00")));
}

TEST_F(HelpFileWriterTest, OneTopicGivesThe90ByteFile) {
  std::string bytes = WriteHelpFile(disk_, path_, {{{3}, TopicOf({Paragraph(true, "Hi ")})}});
  EXPECT_EQ(HexDump(bytes), HexDump(HexBytes("46 42 48 46 52 00 00 00 18 00 00 00"
                                             "  10 27 01 00 03 00 01 48 69 20 00 00"
                                             "  11 27 01 00 0A 00 03 00") +
                                    Repeated("\xFF\xFF", 9) + HexBytes("0C 00 00 00") +
                                    Repeated("\xFF\xFF\xFF\xFF", 9)));
}

TEST_F(HelpFileWriterTest, EachRecordFollowsTheLastAndALaterTopicTakesANumberOver) {
  // The first topic is named 7 and 2; the second takes 7 over and adds 300.
  std::string bytes = WriteHelpFile(
      disk_, path_, {{{7, 2}, TopicOf({})}, {{7, 300}, TopicOf({Paragraph(false, "x\r")})}});
  EXPECT_EQ(HexDump(bytes),
            HexDump(HexBytes("46 42 48 46 57 00 00 00 1D 00 00 00"
                             "  10 27 00 00 00 00"
                             "  10 27 01 00 02 00 00 78 0D 00 00"
                             "  11 27 03 00 0A 00 02 00 07 00 2C 01") +
                    Repeated("\xFF\xFF", 7) + HexBytes("0C 00 00 00 12 00 00 00 12 00 00 00") +
                    Repeated("\xFF\xFF\xFF\xFF", 7)));
}

TEST_F(HelpFileWriterTest, OpeningAnEmptyStreamWritesNothing) {
  HelpFileWriter writer(messages_);
  writer.Open(CreateHelpStream(disk_, path_));
  EXPECT_EQ(writer.IndexStart(), 12);
  EXPECT_EQ(writer.TargetStream().Position(), 12);
  EXPECT_TRUE(writer.Changed());
  writer.TargetStream().Flush();
  EXPECT_EQ(Written(), "");
}

TEST_F(HelpFileWriterTest, AnUnfinishedWriterLeavesOnlyWhatWasWrittenOut) {
  const struct {
    std::size_t BufferSize;
    std::size_t FileLength;  // what reached the disk
  } cases[] = {{1024, 0}, {16, 12 + 48}};
  for (const auto& c : cases) {
    {
      HelpFileWriter writer(messages_);
      writer.Open(CreateHelpStream(disk_, path_, c.BufferSize));
      writer.RecordTopicPosition(1);
      // A record of 2 + 2 + 3 + 40 + 2 = 49 bytes: three full 16-byte buffers go out.
      writer.StoreTopic(*TopicOf({Paragraph(true, std::string(40, 'a'))}), nullptr);
    }
    std::string bytes = Written();
    EXPECT_EQ(bytes.size(), c.FileLength) << c.BufferSize;
    if (!bytes.empty()) {
      EXPECT_EQ(bytes.substr(0, 12), std::string(12, '\0'));
    }
  }
}

// Counts the writes that reach the stream, even after it is gone.
class WriteCountingStream : public ObjectStream {
 public:
  WriteCountingStream(FileSystem& disk, int& writes) : ObjectStream(disk), writes_(writes) {}
  void WriteThrough(const void* source, std::size_t count) override {
    ++writes_;
    ObjectStream::WriteThrough(source, count);
  }

 private:
  int& writes_;
};

std::unique_ptr<ObjectStream> ReopenForCounting(FileSystem& disk, const std::string& path,
                                                int& writes) {
  auto stream = std::make_unique<WriteCountingStream>(disk, writes);
  stream->Initialise(path, ModeOpenRead, 1024);
  return stream;
}

TEST_F(HelpFileWriterTest, FinishingAnUntouchedHelpFileWritesNothing) {
  std::string original =
      WriteHelpFile(disk_, path_, {{{4}, TopicOf({Paragraph(true, "a ")})}, {{9, 2}, TopicOf({})}});
  int writes = 0;
  HelpFileWriter writer(messages_);
  writer.Open(ReopenForCounting(disk_, path_, writes));
  EXPECT_FALSE(writer.Changed());
  EXPECT_EQ(writer.IndexStart(), 12 + 11 + 6);
  EXPECT_EQ(writer.TopicIndex().EntryCount(), 3);
  EXPECT_EQ(writer.TopicIndex().PositionOf(9), 23);
  writer.Finish();
  writer.Finish();
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(Written(), original);
}

TEST_F(HelpFileWriterTest, AHelpFileWithADamagedIndexEndsTheRun) {
  std::string bytes = WriteHelpFile(disk_, path_, {{{4}, TopicOf({})}});
  bytes[8] = 0x7F;  // the index position now lies beyond the file
  disk_.Put(path_, bytes);
  int writes = 0;
  HelpFileWriter writer(messages_);
  EXPECT_THROW(writer.Open(ReopenForCounting(disk_, path_, writes)), FatalExit);
  EXPECT_EQ(console_.text(),
            "Error:  Damaged help file: the index position lies outside the file.");
}

TEST_F(HelpFileWriterTest, ANewContextNumberBeyond16379EndsTheRun) {
  HelpFileWriter writer(messages_);
  writer.Open(CreateHelpStream(disk_, path_));
  for (int i = 0; i < 16379; ++i) writer.RecordTopicPosition(static_cast<std::uint16_t>(i));
  writer.RecordTopicPosition(5);  // a number already there still moves
  EXPECT_EQ(console_.text(), "");
  try {
    writer.RecordTopicPosition(20000);
    FAIL() << "no error";
  } catch (const FatalExit& exit) {
    EXPECT_EQ(exit.ExitCode, 1);
  }
  EXPECT_EQ(console_.text(), "Error:  Too many topics.");
  EXPECT_EQ(writer.TopicIndex().EntryCount(), 16379);
}

}  // namespace
}  // namespace kolt
