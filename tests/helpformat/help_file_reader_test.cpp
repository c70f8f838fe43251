// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_file_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "helpformat/cross_ref_handler.h"
#include "helpformat/help_format_testing.h"

namespace kolt {
namespace {

using testing::RecordLength;
using testing::SampleTopic;
using testing::SmallHelpFileTopics;
using testing::TopicToWrite;
using testing::WriteHelpFile;

// Writes help files to a file system in memory, opens them with HelpFileReader and compares what
// is read with the topics that went in. Topics come back in two ways, as loaded objects and as
// views over a record that is used again, and each has its own ExpectSameTopic. The damage test
// patches a valid file at computed offsets, expects the same message from both ways of reading,
// and then reads an intact topic through the same reader.
void ExpectSameTopic(const CompiledTopic& loaded, const CompiledTopic& original,
                     std::uint16_t refValueShift = 0) {
  ASSERT_EQ(loaded.Paragraphs().size(), original.Paragraphs().size());
  for (std::size_t i = 0; i < loaded.Paragraphs().size(); ++i) {
    EXPECT_EQ(loaded.Paragraphs()[i].IsWrapped, original.Paragraphs()[i].IsWrapped);
    EXPECT_EQ(loaded.Paragraphs()[i].TextBytes, original.Paragraphs()[i].TextBytes);
  }
  ASSERT_EQ(loaded.CrossRefCount(), original.CrossRefCount());
  for (std::int16_t i = 1; i <= loaded.CrossRefCount(); ++i) {
    CrossRefEntry expected = original.CrossRef(i);
    expected.RefValue = static_cast<std::uint16_t>(expected.RefValue + refValueShift);
    EXPECT_EQ(loaded.CrossRef(i), expected) << "entry " << i;
  }
}

// The same for a topic as a view over a record read into.
void ExpectSameTopic(const TopicView& read, const CompiledTopic& original,
                     std::uint16_t refValueShift = 0) {
  // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only this
  // function; the calling test goes on.
  ASSERT_EQ(read.Paragraphs.size(), original.Paragraphs().size());
  std::string text;
  for (std::size_t i = 0; i < read.Paragraphs.size(); ++i) {
    EXPECT_EQ(read.Paragraphs[i].IsWrapped, original.Paragraphs()[i].IsWrapped);
    EXPECT_EQ(read.Paragraphs[i].Text, original.Paragraphs()[i].TextBytes);
    // Each paragraph's bytes are its part of the topic's text, in order.
    EXPECT_EQ(read.Paragraphs[i].Text.data(), read.Text.data() + text.size());
    text += original.Paragraphs()[i].TextBytes;
  }
  EXPECT_EQ(read.Text, text);
  ASSERT_EQ(read.CrossRefs.size(), static_cast<std::size_t>(original.CrossRefCount()));
  for (std::int16_t i = 1; i <= original.CrossRefCount(); ++i) {
    // The entry is a copy, so the planned topic keeps its own values. The cast wraps at 65536 just
    // as the handler's does.
    CrossRefEntry expected = original.CrossRef(i);
    expected.RefValue = static_cast<std::uint16_t>(expected.RefValue + refValueShift);
    // CrossRef counts from 1, the view's list from 0.
    EXPECT_EQ(read.CrossRefs[static_cast<std::size_t>(i - 1)], expected) << "entry " << i;
  }
}

// Writes every reference value shifted, as a compiler's handler would write
// a context number in place of the entry's number.
class ShiftingHandler : public CrossRefHandler {
 public:
  void WriteCrossRefValue(ObjectStream& stream, std::uint16_t refValue) override {
    // The shift makes stored values differ from planned ones, so a reader test passes only if the
    // handler's values reached the file.
    stream.WriteU16(static_cast<std::uint16_t>(refValue + 0x100));
  }
};

TEST(HelpFileReaderTest, ReadsBackWhatTheWriterWrote) {
  std::vector<TopicToWrite> topics;
  for (int i = 0; i < 40; ++i) {
    // One number per topic counts down from 65535 in steps of 7 to 65262. Every third topic also
    // gets its own small number, from 0 to 39, so the two ranges never meet. With topic 17 left
    // without any, that makes 39 + 14 = 53 numbers.
    std::vector<std::uint16_t> numbers = {static_cast<std::uint16_t>(0xFFFF - i * 7)};
    if (i % 3 == 0) numbers.push_back(static_cast<std::uint16_t>(i));
    if (i == 17) numbers.clear();  // reachable only by walking the records
    // One topic, at 5, gets a first argument of 1500 where the others stay below 120, so the same
    // record has to hold topics of very different size one after the other.
    topics.push_back({numbers, SampleTopic(i == 5 ? 1500 : (i * 13) % 120, (i * 37) % 400, i)});
  }
  MemoryFileSystem disk;
  std::string path = "ROUND.HLP";
  ShiftingHandler handler;
  WriteHelpFile(disk, path, topics, &handler);

  auto opened = HelpFileReader::Open(disk, path);
  ASSERT_TRUE(opened) << opened.Error().Message;
  HelpFileReader& reader = opened.Value();
  // The stored size leaves out the first 8 bytes of the file, the signature and the size field
  // itself.
  EXPECT_EQ(reader.StoredSize(), reader.FileSize() - 8);
  std::set<std::uint16_t> numbers;
  for (const TopicToWrite& planned : topics)
    numbers.insert(planned.ContextNumbers.begin(), planned.ContextNumbers.end());
  EXPECT_EQ(reader.Index().EntryCount(), numbers.size());

  std::int32_t position = kFirstTopicPosition;
  TopicRecord record;  // one for every topic, as a reader going through the file holds it
  for (const TopicToWrite& planned : topics) {
    auto read = reader.ReadTopicAt(position, record);
    ASSERT_TRUE(read) << read.Error().Message;
    // The view has to be checked before the next round, which reads another topic into the same
    // record.
    ExpectSameTopic(read.Value(), *planned.Topic, 0x100);
    EXPECT_EQ(read.Value().Position, position);
    for (std::uint16_t number : planned.ContextNumbers) {
      // A topic with two numbers has two index entries, and both must lead to this one position.
      EXPECT_EQ(reader.FindTopic(number), position) << number;
      auto loaded = reader.LoadTopic(number);
      ASSERT_TRUE(loaded) << loaded.Error().Message;
      ExpectSameTopic(*loaded.Value().Topic, *planned.Topic, 0x100);
    }
    // Reading by position needs no index entry, so this also covers the topic without a number.
    auto walked = reader.LoadTopicAt(position);
    ASSERT_TRUE(walked) << walked.Error().Message;
    ExpectSameTopic(*walked.Value().Topic, *planned.Topic, 0x100);
    EXPECT_EQ(walked.Value().Topic->State().WrapWidth, 32767);
    EXPECT_EQ(read.Value().End, walked.Value().End);
    // Records follow each other without a gap, so the end of one topic is the start of the next.
    position = walked.Value().End;
  }
  // The last topic must end exactly where the index record begins.
  EXPECT_EQ(position, reader.IndexStart());
  // 1 is neither a multiple of 3 nor in the high range, so no topic has it.
  EXPECT_EQ(reader.LoadTopic(1).Error().Code, StatusCode::kNoSuchTopic);
  EXPECT_EQ(reader.LoadTopic(1).Error().Message, "No topic has the context number 1.");
}

TEST(HelpFileReaderTest, TellsAFileThatIsNoHelpFile) {
  MemoryFileSystem disk;
  // The signature alone, four bytes, does not yet count as a help file; with a fifth byte the file
  // is taken for one whose header is cut short.
  const struct {
    std::string Bytes;
    StatusCode Kind;
    const char* Text;
  } cases[] = {
      {"", StatusCode::kNotHelpFile, "Not a help file."},
      {"FBH", StatusCode::kNotHelpFile, "Not a help file."},
      {"FBHF", StatusCode::kNotHelpFile, "Not a help file."},
      {"FBHG" + std::string(20, '\0'), StatusCode::kNotHelpFile, "Not a help file."},
      {".topic Intro\r\nHello\r\n", StatusCode::kNotHelpFile, "Not a help file."},
      {"FBHF\x0A", StatusCode::kDamaged, "Damaged help file: the header is incomplete."},
  };
  for (const auto& c : cases) {
    disk.Put("X.HLP", c.Bytes);
    auto opened = HelpFileReader::Open(disk, "X.HLP");
    ASSERT_FALSE(opened) << c.Bytes;
    EXPECT_EQ(opened.Error().Code, c.Kind) << c.Bytes;
    EXPECT_EQ(opened.Error().Message, c.Text) << c.Bytes;
  }
  // Nothing was ever put under this name, so the open fails before any content is looked at.
  auto missing = HelpFileReader::Open(disk, "NONE.HLP");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.Error().Code, StatusCode::kCannotOpen);
}

// Overwrites two bytes in place, low byte first, and keeps the length. Both bytes must lie inside
// the string.
void PatchU16(std::string& bytes, std::int32_t offset, std::uint16_t value) {
  EncodeFixed16(reinterpret_cast<unsigned char*>(&bytes[static_cast<std::size_t>(offset)]), value);
}

void PatchU32(std::string& bytes, std::int32_t offset, std::uint32_t value) {
  EncodeFixed32(reinterpret_cast<unsigned char*>(&bytes[static_cast<std::size_t>(offset)]), value);
}

// Where the fields of the small file are.
struct SmallFileOffsets {
  std::int32_t Size, IndexStart;
  // Element 0 only fills the place so that a context number can be used as the index.
  std::int32_t Topic[4];  // by context number 1 to 3
  // The type, the entry count and the capacity take 6 bytes, and the numbers follow at 2 bytes
  // each.
  std::int32_t SlotNumber(int slot) const { return IndexStart + 6 + 2 * slot; }
  // The positions begin after all the numbers. The 20 is 10 slots of 2 bytes, so this holds only
  // for an index with a capacity of 10; slot 1 has its position at IndexStart + 30.
  std::int32_t SlotPosition(int slot) const { return IndexStart + 6 + 20 + 4 * slot; }
};

struct DamageCase {
  const char* Name;
  // Receives the offsets along with the bytes, because most places to patch depend on the lengths
  // of the topics.
  std::function<void(std::string&, const SmallFileOffsets&)> Damage;
  std::string Fault;
  std::uint16_t DamagedTopic = 0;  // 0: the open fails
  // A topic that the damage does not touch. It has to be given wherever DamagedTopic is not 0,
  // since the test looks it up and reads it.
  std::uint16_t IntactTopic = 0;
};

TEST(HelpFileReaderTest, ReportsEachKindOfDamage) {
  std::vector<TopicToWrite> topics = SmallHelpFileTopics();
  MemoryFileSystem disk;
  const std::string original = WriteHelpFile(disk, "GOOD.HLP", topics);
  // The first topic starts at 12, right after the signature, the stored size and the index
  // position of 4 bytes each. The other offsets are filled in below, each from the one before it.
  SmallFileOffsets at{static_cast<std::int32_t>(original.size()), 0, {0, 12, 0, 0}};
  at.Topic[2] = at.Topic[1] + RecordLength(*topics[0].Topic);
  at.Topic[3] = at.Topic[2] + RecordLength(*topics[1].Topic);
  at.IndexStart = at.Topic[3] + RecordLength(*topics[2].Topic);
  // The third topic ends with its cross-reference count and two entries.
  const std::int32_t thirdCrossRefCount = at.IndexStart - 2 * 5 - 2;

  // Each value breaks one rule and keeps the earlier checks satisfied. The right stored size is
  // Size - 8, so Size - 7 claims one byte too many. An entry count of 11 exceeds the 10 slots, and
  // 1000 slots would need 6000 bytes. A cross-reference count of 4 instead of 2 makes the table
  // end 10 bytes inside the index, which is still in the file, while 13107 entries run past its
  // end. That is why these two give different messages.
  const DamageCase cases[] = {
      {"header size one too large",
       [](std::string& b, auto& l) { PatchU32(b, 4, static_cast<std::uint32_t>(l.Size - 7)); },
       "the file is shorter than its header says."},
      {"negative header size", [](std::string& b, auto&) { PatchU32(b, 4, 0x80000000); },
       "the file is shorter than its header says."},
      {"index position at the end",
       [](std::string& b, auto& l) { PatchU32(b, 8, static_cast<std::uint32_t>(l.Size)); },
       "the index position lies outside the file."},
      {"index position in the header", [](std::string& b, auto&) { PatchU32(b, 8, 4); },
       "the index position lies outside the file."},
      {"unregistered index type", [](std::string& b, auto& l) { PatchU16(b, l.IndexStart, 12345); },
       "unknown record type 12345."},
      {"no object at the index position",
       [](std::string& b, auto& l) { PatchU16(b, l.IndexStart, 0); },
       "no index record at the index position."},
      {"used count above the capacity",
       [](std::string& b, auto& l) { PatchU16(b, l.IndexStart + 2, 11); },
       "the index holds more entries than slots."},
      {"capacity above the largest",
       [](std::string& b, auto& l) { PatchU16(b, l.IndexStart + 4, 16390); },
       "the index has too many slots."},
      {"slot arrays past the end",
       [](std::string& b, auto& l) { PatchU16(b, l.IndexStart + 4, 1000); },
       "the index record runs past the end of the file."},
      {"index ends inside its counts",
       [](std::string& b, auto& l) {
         // Keeps the type and the entry count but cuts off the capacity.
         b.resize(static_cast<std::size_t>(l.IndexStart + 4));
         // The stored size is made to match the shorter file; otherwise the open would stop at the
         // size and never reach the index.
         PatchU32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
       },
       "the index record runs past the end of the file."},
      {"index out of order",
       [](std::string& b, auto& l) {
         // Slots 0 and 1 held 1 and 2 and now hold 2 and 1.
         PatchU16(b, l.SlotNumber(0), 2);
         PatchU16(b, l.SlotNumber(1), 1);
       },
       "the index is out of order."},
      {"topic position past the end",
       [](std::string& b, auto& l) { PatchU32(b, l.SlotPosition(0), 0x7FFFFFFF); },
       "a topic position lies outside the topic records.", 1, 3},
      {"topic position at the index",
       [](std::string& b, auto& l) {
         // The index start is the first position after the topic records, so it is already out of
         // range.
         PatchU32(b, l.SlotPosition(0), static_cast<std::uint32_t>(l.IndexStart));
       },
       "a topic position lies outside the topic records.", 1, 3},
      {"topic position in the header",
       [](std::string& b, auto& l) { PatchU32(b, l.SlotPosition(0), 0); },
       "a topic position lies outside the topic records.", 1, 3},
      {"unregistered topic type", [](std::string& b, auto& l) { PatchU16(b, l.Topic[1], 9999); },
       "unknown record type 9999.", 1, 3},
      {"an index where a topic should be",
       [](std::string& b, auto& l) { PatchU16(b, l.Topic[1], kIndexTypeId); },
       "no topic record at a topic position.", 1, 3},
      {"negative paragraph count",
       [](std::string& b, auto& l) { PatchU16(b, l.Topic[1] + 2, 0xFFFF); },
       "a topic's paragraph count is out of range.", 1, 3},
      {"paragraph count past the end",
       [](std::string& b, auto& l) { PatchU16(b, l.Topic[1] + 2, 32767); },
       "a topic record runs past the end of the file.", 1, 3},
      {"paragraph text past the end",
       [](std::string& b, auto& l) { PatchU16(b, l.Topic[2] + 4, 65535); },
       "a topic record runs past the end of the file.", 2, 1},
      {"negative cross-reference count",
       [&](std::string& b, auto&) { PatchU16(b, thirdCrossRefCount, 0xFFFB); },
       "a topic's cross-reference count is out of range.", 3, 1},
      {"cross-reference table into the index",
       [&](std::string& b, auto&) { PatchU16(b, thirdCrossRefCount, 4); },
       "a topic record runs into the index.", 3, 1},
      {"cross-reference table past the end",
       [&](std::string& b, auto&) { PatchU16(b, thirdCrossRefCount, 13107); },
       "a topic record runs past the end of the file.", 3, 1},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from a fresh copy, so the damage of one does not carry over to the next.
    std::string bytes = original;
    c.Damage(bytes, at);
    disk.Put("BAD.HLP", bytes);
    auto opened = HelpFileReader::Open(disk, "BAD.HLP");
    std::string expected = "Damaged help file: " + c.Fault;
    // Damage to the header or the index makes the open itself fail, and then there is no reader to
    // go on with.
    if (c.DamagedTopic == 0) {
      ASSERT_FALSE(opened);
      EXPECT_EQ(opened.Error().Code, StatusCode::kDamaged);
      EXPECT_EQ(opened.Error().Message, expected);
      continue;
    }
    // Damage to a topic or to its position does not stop the open; it is reported only when that
    // topic is read.
    ASSERT_TRUE(opened) << opened.Error().Message;
    auto damaged = opened.Value().LoadTopic(c.DamagedTopic);
    ASSERT_FALSE(damaged);
    EXPECT_EQ(damaged.Error().Code, StatusCode::kDamaged);
    EXPECT_EQ(damaged.Error().Message, expected);
    // Read into a record, the same damage with the same words; the record
    // is used again for the next topic.
    TopicRecord record;
    // FindTopic gives an optional, which has a value here because these cases leave the context
    // numbers in the index alone.
    auto read = opened.Value().ReadTopicAt(*opened.Value().FindTopic(c.DamagedTopic), record);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.Error().Code, StatusCode::kDamaged);
    EXPECT_EQ(read.Error().Message, expected);
    // The reader goes on after a damaged topic.
    auto intact = opened.Value().LoadTopic(c.IntactTopic);
    ASSERT_TRUE(intact) << intact.Error().Message;
    // Context numbers start at 1 and the list at 0. The file was written without a handler, so the
    // reference values are compared unshifted.
    ExpectSameTopic(*intact.Value().Topic, *topics[c.IntactTopic - 1].Topic);
    // Uses the record that the failed read has just left behind; nothing of the damaged topic may
    // show in the result.
    auto intactRead = opened.Value().ReadTopicAt(*opened.Value().FindTopic(c.IntactTopic), record);
    ASSERT_TRUE(intactRead) << intactRead.Error().Message;
    ExpectSameTopic(intactRead.Value(), *topics[c.IntactTopic - 1].Topic);
  }
}

}  // namespace
}  // namespace kolt
