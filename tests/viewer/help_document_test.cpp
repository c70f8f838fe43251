// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/help_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "helpformat/help_format_testing.h"

namespace kolt {
namespace {

using testing::RecordLength;
using testing::SmallHelpFileTopics;
using testing::TopicToWrite;
using testing::WriteHelpFile;

// Writes small help files into a memory file system, loads them, and compares the outcome with the
// topics written or, once some bytes were changed, with the error expected. Offsets are worked out
// from record lengths and from fields in the file itself, so the tests reach into the raw bytes
// through a pointer into the string. Such a pointer holds only until the string is resized or
// replaced.
unsigned char* Bytes(std::string& file, std::int32_t offset) {
  return reinterpret_cast<unsigned char*>(file.data()) + offset;
}

std::int32_t IndexStartOf(std::string& file) {
  return static_cast<std::int32_t>(DecodeFixed32(Bytes(file, 8)));
}

TEST(HelpDocumentTest, LoadsEveryTopicWithItsContextNumbers) {
  std::vector<TopicToWrite> topics = SmallHelpFileTopics();
  MemoryFileSystem disk;
  WriteHelpFile(disk, "SMALL.HLP", topics);
  auto loaded = HelpDocument::Load(disk, "SMALL.HLP");
  ASSERT_TRUE(loaded) << loaded.Error().Message;
  const HelpDocument& document = loaded.Value();

  ASSERT_EQ(document.Topics().size(), 3u);
  // The first record starts at byte 12 and the next ones follow without a gap, so a position is
  // the one before it plus the length of the record there.
  std::int32_t second = 12 + RecordLength(*topics[0].Topic);
  EXPECT_EQ(document.Topics()[1].Position, second);
  EXPECT_EQ(document.Topics()[2].Position, second + RecordLength(*topics[1].Topic));
  EXPECT_EQ(document.Text(1), "  one\rtwo ");
  EXPECT_EQ(document.Topics()[1].ContextNumbers, (std::vector<std::uint16_t>{2, 5}));
  EXPECT_EQ(document.Record(1).CrossRefs.size(), 0u);
  EXPECT_EQ(document.Record(2).CrossRefs.size(), 2u);
  EXPECT_EQ(document.Record(2).Position, document.Topics()[2].Position);
  EXPECT_EQ(document.Record(1).ContextNumbers.size(), 2u);
  EXPECT_EQ((std::vector<IndexEntry>(document.Index().begin(), document.Index().end())),
            (std::vector<IndexEntry>{{1, 0}, {2, 1}, {3, 2}, {5, 1}}));
  EXPECT_EQ(document.FindTopic(5), 1u);
  // 4 lies between the index's 3 and 5, so a lookup that settled for the nearest number would fail
  // here.
  EXPECT_EQ(document.FindTopic(4), std::nullopt);
}

TEST(HelpDocumentTest, AFileThatIsNotASoundHelpFileIsRefusedWithItsReason) {
  std::vector<TopicToWrite> topics = SmallHelpFileTopics();
  topics.insert(topics.begin() + 1, TopicToWrite{{}, topics[2].Topic});  // reached by no number
  struct Case {
    const char* Name;
    std::function<void(std::string&)> Damage;
    StatusCode Kind;
    std::string Text;
  };
  const Case cases[] = {
      {"not a help file", [](std::string& file) { file = "Plain text, not help.\n"; },
       StatusCode::kNotHelpFile, "Not a help file."},
      {"an index slot points into a topic record",
       [](std::string& file) {
         std::int32_t slots = IndexStartOf(file) + 2 + 4;
         // The capacity sits just before the slots. Skipping that many two-byte entries leads to
         // the four-byte positions, and the first becomes 13: one byte into the record that starts
         // at 12.
         std::uint16_t capacity = DecodeFixed16(Bytes(file, slots - 2));
         EncodeFixed32(Bytes(file, slots + capacity * 2), 13);
       },
       StatusCode::kDamaged, "Damaged help file: a context number points at no topic record."},
      {"a topic that no number reaches is damaged",
       [&topics](std::string& file) {
         // Overwrites the type of the second record, the topic without a number; 0x1234 is the
         // 4660 of the message. The index does not lead there, so loading has to look at the
         // records themselves.
         EncodeFixed16(Bytes(file, 12 + RecordLength(*topics[0].Topic)), 0x1234);
       },
       StatusCode::kDamaged, "Damaged help file: unknown record type 4660."},
  };
  for (const Case& c : cases) {
    MemoryFileSystem disk;
    std::string file = WriteHelpFile(disk, "SMALL.HLP", topics);
    c.Damage(file);
    disk.Put("SMALL.HLP", file);
    auto loaded = HelpDocument::Load(disk, "SMALL.HLP");
    ASSERT_FALSE(loaded) << c.Name;
    EXPECT_EQ(loaded.Error().Code, c.Kind) << c.Name;
    EXPECT_EQ(loaded.Error().Message, c.Text) << c.Name;
  }
}

}  // namespace
}  // namespace kolt
