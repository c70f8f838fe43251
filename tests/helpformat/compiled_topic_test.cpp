// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/compiled_topic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "helpformat/cross_ref_handler.h"
#include "helpformat/help_file_format.h"
#include "helpformat/help_format_testing.h"
#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::HexBytes;
using testing::HexDump;
using testing::Paragraph;
using testing::StoredBytes;
using testing::TempDir;

// Builds topics in memory and compares their stored records, byte for byte, with records written
// out by hand in hex. A record is a type number, a paragraph count, the paragraphs, a
// cross-reference count and a table of five-byte entries, with the low byte of each number first.
// Further tests cover the handler that writes reference values, the limits on counts, and storing
// near the largest stream position, where a whole store must match one made field by field.
CompiledTopic TopicWithRefValues(std::vector<std::uint16_t> refValues) {
  CompiledTopic topic;
  // The count comes first because AssignCrossRef ignores an index outside the table, and the table
  // of a new topic is empty.
  topic.SetCrossRefCount(static_cast<std::int16_t>(refValues.size()));
  for (std::size_t i = 0; i < refValues.size(); ++i) {
    // Entries are numbered from 1. The other two fields are derived from the index so that no two
    // entries look alike: the second entry gets 20 and 5, stored as 14 00 05 after its reference
    // value.
    topic.AssignCrossRef(static_cast<std::int16_t>(i + 1),
                         CrossRefEntry{refValues[i], static_cast<std::int16_t>(10 * (i + 1)),
                                       static_cast<std::uint8_t>(i + 4)});
  }
  return topic;
}

struct RecordCase {
  const char* Name;
  // A function and not a finished topic, so that each topic is built inside the loop, under its
  // own case.
  std::function<CompiledTopic()> Build;
  const char* Expected;
};

TEST(CompiledTopicTest, StoresItsRecordByteForByte) {
  const RecordCase cases[] = {
      {"no paragraphs, no cross-references", [] { return CompiledTopic(); }, "10 27 00 00 00 00"},
      {"paragraphs of 3 and 5 bytes: 20 bytes",
       [] {
         CompiledTopic topic;
         // Stored as the length 03 00, the wrap flag 01 and the three text bytes. With the second
         // paragraph the record takes 2 + 2 + (3 + 3) + (3 + 5) + 2 = 20 bytes.
         topic.AppendParagraph(Paragraph(true, "Hi "));
         topic.AppendParagraph(Paragraph(false, "ab\rc\r"));
         return topic;
       },
       "10 27 02 00  03 00 01 48 69 20  05 00 00 61 62 0D 63 0D  00 00"},
      {"reference values as they stand without a handler",
       [] {
         return TopicWithRefValues({1, 2, 3});
       },
       "10 27 00 00 03 00  01 00 0A 00 04  02 00 14 00 05  03 00 1E 00 06"},
      {"negative offset and high reference value",
       [] {
         CompiledTopic topic;
         topic.SetCrossRefCount(1);
         // The offset is signed, so -2 is stored as FE FF, while 0xFFFF and 255 fill their
         // unsigned fields.
         topic.AssignCrossRef(1, CrossRefEntry{0xFFFF, -2, 255});
         return topic;
       },
       "10 27 00 00 01 00  FF FF FE FF FF"},
      {"cleared and filled again in place: nothing of what came before",
       [] {
         CompiledTopic topic = TopicWithRefValues({1, 2});
         // Much longer than the text put in after Clear, so any leftover length or text would show
         // in the record.
         topic.AppendParagraph(Paragraph(false, std::string(300, 'x') + "\r"));
         topic.AppendParagraph(Paragraph(true, "second "));
         topic.State().TopLine = 5;
         topic.Clear();
         // The room is only an upper bound. AppendOpenParagraph is told how much was filled, here
         // 3 of 4096 bytes, and only that much becomes the paragraph.
         std::span<char> room = topic.OpenParagraph(4096);
         std::string_view text = "Hi ";
         std::copy(text.begin(), text.end(), room.begin());
         topic.AppendOpenParagraph(text.size(), true);
         // The state is no part of the stored record, so the byte comparison would not notice a
         // TopLine that survived Clear.
         EXPECT_EQ(topic.State().TopLine, 0);
         return topic;
       },
       "10 27 01 00  03 00 01 48 69 20  00 00"},
  };
  for (const RecordCase& c : cases) {
    EXPECT_EQ(HexDump(StoredBytes(c.Build())), HexDump(HexBytes(c.Expected))) << c.Name;
  }
}

// Writes a recognisable value and remembers where each call found the stream.
class RecordingHandler : public CrossRefHandler {
 public:
  void WriteCrossRefValue(ObjectStream& stream, std::uint16_t refValue) override {
    // The position is taken before the write, which moves the stream on by two bytes.
    Calls.push_back({refValue, stream.Position()});
    // The high bits mark the value as the handler's own: 1 becomes 0xC001 and is stored as 01 C0.
    // The handler writes just these two bytes; the rest of the entry follows them.
    stream.WriteU16(static_cast<std::uint16_t>(0xC000 | refValue));
  }
  struct Call {
    std::uint16_t RefValue;
    std::int32_t Position;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> Calls;
};

TEST(CompiledTopicTest, HandlerWritesEachValueAtItsEntrysFirstByte) {
  CompiledTopic topic = TopicWithRefValues({1, 2, 3});
  topic.AppendParagraph(Paragraph(true, "abc "));
  RecordingHandler handler;
  std::string bytes = StoredBytes(topic, &handler);
  // 2 type + 2 count + (3 + 4) paragraph + 2 count: the table starts at 13.
  std::vector<RecordingHandler::Call> expected = {{1, 13}, {2, 18}, {3, 23}};
  EXPECT_EQ(handler.Calls, expected);
  EXPECT_EQ(HexDump(bytes), HexDump(HexBytes("10 27 01 00 04 00 01 61 62 63 20 03 00"
                                             "  01 C0 0A 00 04  02 C0 14 00 05  03 C0 1E 00 06")));
}

TEST(CompiledTopicTest, SetCrossRefCountKeepsTheLeadingEntries) {
  struct Case {
    std::int16_t NewCount;
    std::vector<std::uint16_t> RefValues;
  };
  // Shrinking drops entries from the end, and growing from 3 to 5 adds entries whose reference
  // value is 0.
  const Case cases[] = {{3, {1, 2, 3}}, {2, {1, 2}}, {0, {}}, {5, {1, 2, 3, 0, 0}}};
  for (const Case& c : cases) {
    CompiledTopic topic = TopicWithRefValues({1, 2, 3});
    topic.SetCrossRefCount(c.NewCount);
    std::vector<std::uint16_t> refValues;
    for (const CrossRefEntry& entry : topic.CrossRefTable()) refValues.push_back(entry.RefValue);
    EXPECT_EQ(refValues, c.RefValues) << "new count " << c.NewCount;
    EXPECT_EQ(topic.CrossRefCount(), c.NewCount);
  }
}

TEST(CompiledTopicTest, AssignCrossRefOutsideTheTableChangesNothing) {
  // The valid indices are 1 to 3, so these are the one just past the end, the one just before the
  // start and a negative one.
  for (std::int16_t index : {std::int16_t{4}, std::int16_t{0}, std::int16_t{-1}}) {
    CompiledTopic topic = TopicWithRefValues({1, 2, 3});
    topic.AssignCrossRef(index, CrossRefEntry{99, 99, 99});
    // The whole record is compared, so a write to a neighbouring entry or a changed count would
    // show too.
    EXPECT_EQ(StoredBytes(topic), StoredBytes(TopicWithRefValues({1, 2, 3}))) << index;
  }
}

TEST(CompiledTopicTest, RefusesCountsThatAStoredRecordCannotHold) {
  CompiledTopic topic;
  // 13107 entries of 5 bytes make 65535 bytes, the most that 16 bits can count; one more would
  // make 65540. EXPECT_DEATH runs the call in a child process, so the topic here stays as it was
  // and can be used further.
  EXPECT_DEATH(topic.SetCrossRefCount(13108), "a topic holds 0 to 13107 cross-references");
  EXPECT_DEATH(topic.SetCrossRefCount(-1), "a topic holds 0 to 13107 cross-references");
  topic.SetCrossRefCount(13107);
  EXPECT_EQ(topic.CrossRefCount(), 13107);

  EXPECT_DEATH(topic.AppendParagraph(Paragraph(true, std::string(65536, 'x'))),
               "a paragraph holds at most 65535 text bytes");
  // Fills the topic up to the largest signed 16-bit count; the next paragraph must be refused.
  for (int i = 0; i < 32767; ++i) topic.AppendParagraph(Paragraph(false, ""));
  EXPECT_DEATH(topic.AppendParagraph(Paragraph(false, "")),
               "a topic holds at most 32767 paragraphs");
  std::string bytes = StoredBytes(topic);
  EXPECT_EQ(bytes.substr(0, 4), HexBytes("10 27 FF 7F"));
  // Each empty paragraph still takes 3 bytes for its length and flag, so the record has 98301 +
  // 65535 + 6 = 163842 bytes.
  EXPECT_EQ(bytes.size(), 2 + 2 + 32767 * 3 + 2 + 13107 * 5u);
}

// A topic's fields written one at a time, each through its own Write.
void StoreFieldByField(const CompiledTopic& topic, ObjectStream& stream) {
  stream.WriteI16(static_cast<std::int16_t>(topic.Paragraphs().size()));
  for (TextParagraphView paragraph : topic.Paragraphs()) {
    stream.WriteU16(paragraph.TextLength());
    stream.WriteU8(paragraph.IsWrapped ? 1 : 0);
    stream.Write(paragraph.TextBytes.data(), paragraph.TextBytes.size());
  }
  stream.WriteI16(topic.CrossRefCount());
  // The table goes out as one write, unlike the fields before it, so near the limit it is written
  // or refused as a whole.
  std::vector<unsigned char> table(topic.CrossRefTable().size() * kCrossRefEntryLength);
  for (std::size_t i = 0; i < topic.CrossRefTable().size(); ++i) {
    EncodeCrossRefEntry(table.data() + i * kCrossRefEntryLength, topic.CrossRefTable()[i]);
  }
  stream.Write(table.data(), table.size());
}

struct StoreOutcome {
  StreamStatus Status;
  std::string Bytes;  // what the file holds from the record's start on
};

StoreOutcome StoreNear(std::int32_t start, const std::string& path, std::size_t bufferSize,
                       const std::function<void(ObjectStream&)>& store) {
  StoreOutcome outcome;
  {
    ObjectStream stream(PosixFileSystem());
    stream.Initialise(path, ModeCreate, bufferSize);
    stream.Seek(start);
    store(stream);
    // Read before Flush, so that it tells the outcome of the store alone.
    outcome.Status = stream.Status();
    stream.Flush();
    // Given back without Close, as a failed run leaves it.
  }
  std::ifstream file(path, std::ios::binary);
  // Skips the gap that the seek left before the record, which here is close to 2 GiB.
  file.seekg(start);
  outcome.Bytes.assign(std::istreambuf_iterator<char>(file), {});
  return outcome;
}

// Near the largest position a write fails whole, so the paragraphs that go
// out together must leave what a write per field leaves: the full buffers
// written out before the field that no longer fits, and the same failure.
TEST(CompiledTopicTest, StoredNearTheLargestPositionAsFieldByField) {
  CompiledTopic topic = TopicWithRefValues({7, 8});
  // With the two references these paragraphs make 2 + 14 + 3 + 27 + 5 + 2 + 10 = 63 bytes.
  topic.AppendParagraph(Paragraph(true, "first line "));
  topic.AppendParagraph(Paragraph(false, ""));
  topic.AppendParagraph(Paragraph(false, "  a\r  longer second one\r"));
  topic.AppendParagraph(Paragraph(true, "x "));
  constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
  TempDir dir;
  // A buffer of 8 bytes is smaller than some of the fields and fills up many times within the
  // record; one of 1024 can hold all of it.
  for (std::size_t bufferSize : {std::size_t{8}, std::size_t{1024}}) {
    // Moving the start one byte at a time puts the limit at every place in the 63 bytes, from the
    // first field on; at 70 the record fits.
    for (std::int32_t back = 1; back <= 70; ++back) {
      std::int32_t start = kLargest - back;
      StoreOutcome whole = StoreNear(start, dir / "whole", bufferSize,
                                     [&](ObjectStream& s) { topic.Store(s, nullptr); });
      StoreOutcome pieces = StoreNear(start, dir / "pieces", bufferSize,
                                      [&](ObjectStream& s) { StoreFieldByField(topic, s); });
      EXPECT_EQ(whole.Status, pieces.Status) << back << " " << bufferSize;
      EXPECT_EQ(HexDump(whole.Bytes), HexDump(pieces.Bytes)) << back << " " << bufferSize;
    }
  }
}

}  // namespace
}  // namespace kolt
