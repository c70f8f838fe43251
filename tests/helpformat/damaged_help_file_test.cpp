// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "helpformat/help_file_reader.h"
#include "helpformat/help_format_testing.h"

// Files that no one checked: every way of reading them ends in a value or a
// clear error, never in a crash or a read outside the file (run these under
// AddressSanitizer).
namespace kolt {
namespace {

using testing::RecordLength;
using testing::TopicToWrite;

std::vector<TopicToWrite> MultiTopicFile() {
  std::vector<TopicToWrite> topics = testing::SmallHelpFileTopics();
  topics.push_back({{9, 0x8000}, testing::SampleTopic(4, 3, 2)});
  topics.push_back({{}, testing::SampleTopic(2, 1, 5)});
  return topics;
}

void ExpectClearError(const Status& error) {
  if (error.Code == StatusCode::kNotHelpFile) {
    EXPECT_EQ(error.Message, "Not a help file.");
  } else {
    EXPECT_EQ(error.Code, StatusCode::kDamaged) << error.Message;
    EXPECT_EQ(error.Message.rfind("Damaged help file: ", 0), 0u) << error.Message;
  }
}

struct Outcome {
  bool Opened = false;
  int TopicsLoaded = 0;
  int TopicsDamaged = 0;
};

// Opens the file, loads the topic of every used slot and walks the records;
// whatever loads must account for exactly the bytes it was read from.
Outcome ReadEverything(FileSystem& disk, const std::string& path) {
  Outcome outcome;
  auto opened = HelpFileReader::Open(disk, path);
  if (!opened) {
    ExpectClearError(opened.Error());
    return outcome;
  }
  outcome.Opened = true;
  HelpFileReader& reader = opened.Value();
  EXPECT_LE(reader.IndexStart(), reader.FileSize());
  std::vector<std::int32_t> positions;
  for (std::uint16_t slot = 0; slot < reader.Index().EntryCount(); ++slot) {
    positions.push_back(reader.Index().Positions()[slot]);
  }
  for (std::int32_t position = kFirstTopicPosition; position < reader.IndexStart();) {
    auto walked = reader.LoadTopicAt(position);
    if (!walked) break;
    positions.push_back(position);
    position = walked.Value().End;
  }
  for (std::int32_t position : positions) {
    auto loaded = reader.LoadTopicAt(position);
    if (!loaded) {
      ExpectClearError(loaded.Error());
      ++outcome.TopicsDamaged;
      continue;
    }
    ++outcome.TopicsLoaded;
    EXPECT_LE(loaded.Value().End, reader.IndexStart());
    EXPECT_EQ(loaded.Value().End - position, RecordLength(*loaded.Value().Topic));
  }
  return outcome;
}

TEST(DamagedHelpFileTest, EveryTruncationOfAValidFileIsReported) {
  std::vector<TopicToWrite> topics = MultiTopicFile();
  MemoryFileSystem disk;
  const std::string original = testing::WriteHelpFile(disk, "GOOD.HLP", topics);
  const std::int32_t indexStart = static_cast<std::int32_t>(
      DecodeFixed32(reinterpret_cast<const unsigned char*>(&original[8])));
  const std::string indexRecord = original.substr(static_cast<std::size_t>(indexStart));
  std::string path = "CUT.HLP";

  for (std::size_t length = 0; length < original.size(); ++length) {
    SCOPED_TRACE(length);
    disk.Put(path, original.substr(0, length));
    auto opened = HelpFileReader::Open(disk, path);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.Error().Code, length <= 4 ? StatusCode::kNotHelpFile : StatusCode::kDamaged);
    ExpectClearError(opened.Error());
  }

  // Cut inside the topic records, with the index and the header mended:
  // the topics before the cut load, the one cut through and those after do not.
  for (std::int32_t cut = kFirstTopicPosition; cut < indexStart; ++cut) {
    SCOPED_TRACE(cut);
    std::string bytes = original.substr(0, static_cast<std::size_t>(cut)) + indexRecord;
    EncodeFixed32(reinterpret_cast<unsigned char*>(&bytes[4]),
                  static_cast<std::uint32_t>(bytes.size() - 8));
    EncodeFixed32(reinterpret_cast<unsigned char*>(&bytes[8]), static_cast<std::uint32_t>(cut));
    disk.Put(path, bytes);
    auto opened = HelpFileReader::Open(disk, path);
    ASSERT_TRUE(opened) << opened.Error().Message;
    std::int32_t position = kFirstTopicPosition;
    for (const TopicToWrite& planned : topics) {
      std::int32_t end = position + RecordLength(*planned.Topic);
      auto loaded = opened.Value().LoadTopicAt(position);
      EXPECT_EQ(loaded.Ok(), end <= cut) << "topic at " << position;
      if (!loaded) ExpectClearError(loaded.Error());
      position = end;
    }
  }
}

TEST(DamagedHelpFileTest, RandomlyDamagedFilesAreReadWithoutFault) {
  MemoryFileSystem disk;
  const std::string original = testing::WriteHelpFile(disk, "GOOD.HLP", MultiTopicFile());
  std::string path = "BAD.HLP";
  std::mt19937 random(20240611);
  const unsigned char telling[] = {0x00, 0x01, 0x0A, 0x10, 0x27, 0x7F, 0x80, 0xFE, 0xFF};
  int opened = 0, loaded = 0, damaged = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string bytes = original;
    int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
      std::size_t at = random() % bytes.size();
      bytes[at] = static_cast<char>(random() % 2 == 0 ? telling[random() % sizeof telling]
                                                      : random() % 256);
    }
    if (round % 5 == 0) bytes.resize(random() % bytes.size());
    disk.Put(path, bytes);
    Outcome outcome = ReadEverything(disk, path);
    opened += outcome.Opened;
    loaded += outcome.TopicsLoaded;
    damaged += outcome.TopicsDamaged;
  }
  // The damage reached both the structure and the text.
  EXPECT_GT(opened, 1000);
  EXPECT_LT(opened, 4000);
  EXPECT_GT(loaded, 1000);
  EXPECT_GT(damaged, 100);
}

}  // namespace
}  // namespace kolt
