// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The reader library as an application uses it: help files that kolt
// compiled (tests/data/tools/, whose contents kolt-dump's golden dump of
// showcase.hlp spells out; a blank inside a mark is stored as 0xFF), and the same files with bytes
// damaged.

#include "kolt/help_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using help::CrossReference;
using help::ErrorKind;
using help::HelpFile;
using help::Topic;
using testing::ReadFileBytes;

// KOLT_TEST_DATA must be defined by the build as the path of the test data directory.
std::string Fixture(const std::string& name) {
  return std::string(KOLT_TEST_DATA) + "/tools/" + name;
}

// The view borrows the string just for the call. HelpFile keeps its own copy of the bytes, so
// passing a temporary string works.
help::ReadResult<HelpFile> FromBytes(const std::string& bytes) {
  return HelpFile::FromBytes({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

// EXPECT_TRUE stands here because ASSERT_TRUE returns without a value and compiles only in void
// functions. The file is moved out of the result, which is local to this helper.
HelpFile OpenShowcase() {
  auto opened = HelpFile::Open(Fixture("showcase.hlp"));
  EXPECT_TRUE(opened) << opened.Error().Text;
  return std::move(opened.Value());
}

// Pairs a reference's numbers with the text they select, so a wrong offset shows up as wrong words
// and not just as a different number.
struct Shown {
  std::int16_t Offset;
  std::uint8_t Length;
  std::uint16_t Target;
  std::string Text;
};

// The cross-references with the text each one marks.
std::vector<Shown> ShownReferences(const Topic& topic) {
  // Offsets count from 1 through the text of all paragraphs joined, hence the minus 1 below. In
  // topic 20, offset 14 with length 11 becomes substr(13, 11), which skips the 13 characters of
  // "Welcome. See ". The first paragraph has 103 characters, so offset 160 falls on character 57
  // of the second, "Cascade".
  std::string text = topic.Text();
  std::vector<Shown> shown;
  for (const CrossReference& reference : topic.CrossReferences) {
    shown.push_back(
        {reference.Offset, reference.Length, reference.Target,
         text.substr(static_cast<std::size_t>(reference.Offset - 1), reference.Length)});
  }
  return shown;
}

// GoogleTest finds this by argument-dependent lookup when a comparison fails. Length is widened to
// int because a std::uint8_t would be streamed as a character, not as a number.
void PrintTo(const Shown& shown, std::ostream* out) {
  *out << "{" << shown.Offset << ", " << int{shown.Length} << ", " << shown.Target << ", \""
       << shown.Text << "\"}";
}

// EXPECT_EQ on vectors of Shown needs this operator, and it takes in the marked text as well as
// the three numbers.
bool operator==(const Shown& a, const Shown& b) {
  return a.Offset == b.Offset && a.Length == b.Length && a.Target == b.Target && a.Text == b.Text;
}

TEST(HelpFileTest, ListsTheIndex) {
  HelpFile file = OpenShowcase();
  std::vector<std::uint16_t> numbers(file.ContextNumbers().begin(), file.ContextNumbers().end());
  // The list has four numbers but not one per topic: 3 and 20 name the same topic, and the topic
  // at position 12 has none.
  EXPECT_EQ(numbers, (std::vector<std::uint16_t>{3, 20, 21, 65313}));
}

TEST(HelpFileTest, FindsATopicWithItsNumbersParagraphsAndCrossReferences) {
  HelpFile file = OpenShowcase();
  auto found = file.FindTopic(20);
  ASSERT_TRUE(found) << found.Error().Text;
  const Topic& topic = found.Value();
  EXPECT_EQ(topic.Position, 69);
  // End is exclusive and is also where the next topic starts, which is what lets a walk step from
  // topic to topic.
  EXPECT_EQ(topic.End, 268);
  EXPECT_EQ(topic.ContextNumbers, (std::vector<std::uint16_t>{3, 20}));
  ASSERT_EQ(topic.Paragraphs.size(), 2u);
  EXPECT_TRUE(topic.Paragraphs[0].Wrapped);
  // The literals are split after \xFF because a hex escape takes in all hex digits that follow:
  // without the break, the "de" of "details" would become part of the escape.
  EXPECT_EQ(topic.Paragraphs[0].Text,
            "Welcome. See the\xFF"
            "details, Missing and the\xFF"
            "index. Brackets [like these] "
            "and a back\\slash stay readable. ");
  EXPECT_FALSE(topic.Paragraphs[1].Wrapped);
  EXPECT_EQ(topic.Paragraphs[1].Text,
            "\r  An unwrapped line\twith a tab\r  and a second one with Cascade\r");
  // A target of 0xFFFF marks a reference that leads to no topic, and Resolved() gives false for
  // it, as checked below for "Missing".
  EXPECT_EQ(ShownReferences(topic), (std::vector<Shown>{{14, 11, 21,
                                                         "the\xFF"
                                                         "details"},
                                                        {27, 7, 0xFFFF, "Missing"},
                                                        {39, 9, 0xFFFF,
                                                         "the\xFF"
                                                         "index"},
                                                        {160, 7, 65313, "Cascade"}}));
  EXPECT_TRUE(topic.CrossReferences[0].Resolved());
  EXPECT_FALSE(topic.CrossReferences[1].Resolved());
}

TEST(HelpFileTest, EveryNumberOfATopicFindsTheSameTopic) {
  HelpFile file = OpenShowcase();
  auto byName = file.FindTopic(3);
  auto byNumber = file.FindTopic(20);
  ASSERT_TRUE(byName && byNumber);
  EXPECT_EQ(byName.Value().Position, byNumber.Value().Position);
  EXPECT_EQ(byName.Value().Text(), byNumber.Value().Text());
}

TEST(HelpFileTest, WalksTheTopicsInFileOrder) {
  HelpFile file = OpenShowcase();
  EXPECT_EQ(file.FirstTopicPosition(), 12);
  EXPECT_EQ(file.EndOfTopics(), 462);
  std::vector<std::int32_t> positions;
  std::vector<std::vector<std::uint16_t>> numbers;
  // The walk goes 12, 69, 268, 413 and stops at 462. The ASSERT must come before position is
  // advanced, since a failed read has no End to go on from.
  for (std::int32_t position = file.FirstTopicPosition(); position < file.EndOfTopics();) {
    auto topic = file.TopicAt(position);
    ASSERT_TRUE(topic) << topic.Error().Text;
    positions.push_back(topic.Value().Position);
    numbers.push_back(topic.Value().ContextNumbers);
    position = topic.Value().End;
  }
  EXPECT_EQ(positions, (std::vector<std::int32_t>{12, 69, 268, 413}));
  // The first topic has no numbers, so FindTopic cannot reach it; walking by position or AllTopics
  // can.
  EXPECT_EQ(numbers, (std::vector<std::vector<std::uint16_t>>{{}, {3, 20}, {21}, {65313}}));

  auto all = file.AllTopics();
  ASSERT_TRUE(all) << all.Error().Text;
  ASSERT_EQ(all.Value().size(), 4u);
  EXPECT_EQ(all.Value()[0].Text(), "This line is the text of a topic without names. ");
  EXPECT_EQ(all.Value()[3].End, 462);
}

TEST(HelpFileTest, ReadsTheSameFromBytesAsFromThePath) {
  std::string bytes = ReadFileBytes(Fixture("showcase.hlp"));
  auto inMemory = FromBytes(bytes);
  ASSERT_TRUE(inMemory) << inMemory.Error().Text;
  HelpFile onDisk = OpenShowcase();
  auto fromMemory = inMemory.Value().AllTopics();
  auto fromDisk = onDisk.AllTopics();
  ASSERT_TRUE(fromMemory && fromDisk);
  // The sizes must agree before the loop, which uses one index for both lists.
  ASSERT_EQ(fromMemory.Value().size(), fromDisk.Value().size());
  for (std::size_t i = 0; i < fromDisk.Value().size(); ++i) {
    const Topic& a = fromMemory.Value()[i];
    const Topic& b = fromDisk.Value()[i];
    EXPECT_EQ(a.Position, b.Position);
    EXPECT_EQ(a.ContextNumbers, b.ContextNumbers);
    EXPECT_EQ(a.Text(), b.Text());
    EXPECT_EQ(ShownReferences(a), ShownReferences(b));
  }
  // The bytes were copied: changing the caller's copy changes nothing.
  bytes.assign(bytes.size(), '\0');
  EXPECT_TRUE(inMemory.Value().FindTopic(21));
}

TEST(HelpFileTest, MovedFileKeepsReading) {
  HelpFile file = OpenShowcase();
  // From here on the test uses just the new object; the lookup shows that the bytes and the index
  // went along with the move.
  HelpFile moved = std::move(file);
  auto topic = moved.FindTopic(21);
  ASSERT_TRUE(topic) << topic.Error().Text;
  EXPECT_EQ(topic.Value().Position, 268);
}

TEST(HelpFileTest, FilesThatCannotBeOpenedOrAreNoHelpFiles) {
  testing::TempDir dir;
  testing::WriteFileBytes(dir / "text.txt", "plain text, not a help file\n");
  // Five bytes that start like a help file but end inside the header. That makes the file damaged,
  // whereas text.txt, which starts differently, is no help file at all.
  testing::WriteFileBytes(dir / "short.hlp", "FBHF\x10");
  struct Case {
    std::string Path;
    ErrorKind Kind;
    std::string Text;
  };
  const Case cases[] = {
      {dir / "missing.hlp", ErrorKind::kCannotOpen, "Could not open the help file."},
      {dir.path(), ErrorKind::kCannotOpen, "Could not open the help file."},
      {dir / "text.txt", ErrorKind::kNotHelpFile, "Not a help file."},
      {dir / "short.hlp", ErrorKind::kDamaged, "Damaged help file: the header is incomplete."},
  };
  for (const Case& c : cases) {
    auto opened = HelpFile::Open(c.Path);
    ASSERT_FALSE(opened) << c.Path;
    EXPECT_EQ(opened.Error().Kind, c.Kind) << c.Path;
    EXPECT_EQ(opened.Error().Text, c.Text) << c.Path;
  }
}

// Bytes of good.hlp with a little-endian 16- or 32-bit value put at an offset.
std::string Damaged(std::size_t offset, std::uint32_t value, int width) {
  // The fixture is read afresh on each call, so damage never adds up between cases. The caller
  // must keep offset plus the value's width inside the file, as nothing here checks it; any width
  // other than 16 writes 32 bits.
  std::string bytes = ReadFileBytes(Fixture("good.hlp"));
  auto* at = reinterpret_cast<unsigned char*>(bytes.data()) + offset;
  if (width == 16) {
    EncodeFixed16(at, static_cast<std::uint16_t>(value));
  } else {
    EncodeFixed32(at, value);
  }
  return bytes;
}

TEST(HelpFileTest, DamagedHeadersAndIndexesFailTheOpen) {
  std::string good = ReadFileBytes(Fixture("good.hlp"));
  struct Case {
    std::string Name;
    std::string Bytes;
    ErrorKind Kind;
    std::string Text;
  };
  // Offset 8 of the header holds the index position. 0x7FFFFFF0 is still positive as a signed
  // 32-bit number but only 15 below its maximum, so it tests the range check near overflow.
  // Position 12 passes that check and fails later, because the record there is not an index.
  const Case cases[] = {
      {"empty", "", ErrorKind::kNotHelpFile, "Not a help file."},
      {"cut before the index", good.substr(0, good.size() / 2), ErrorKind::kDamaged,
       "Damaged help file: the file is shorter than its header says."},
      {"index position past the end", Damaged(8, 0x7FFFFFF0, 32), ErrorKind::kDamaged,
       "Damaged help file: the index position lies outside the file."},
      {"index position on a topic", Damaged(8, 12, 32), ErrorKind::kDamaged,
       "Damaged help file: no index record at the index position."},
  };
  for (const Case& c : cases) {
    auto opened = FromBytes(c.Bytes);
    ASSERT_FALSE(opened) << c.Name;
    EXPECT_EQ(opened.Error().Kind, c.Kind) << c.Name;
    EXPECT_EQ(opened.Error().Text, c.Text) << c.Name;
  }
}

TEST(HelpFileTest, ADamagedTopicFailsAloneAndTheFileStaysUsable) {
  auto sound = FromBytes(ReadFileBytes(Fixture("good.hlp")));
  ASSERT_TRUE(sound);
  auto all = sound.Value().AllTopics();
  ASSERT_TRUE(all && all.Value().size() == 3u);
  // The position comes from an undamaged copy, so the test does not depend on a fixed layout of
  // good.hlp.
  std::int32_t second = all.Value()[1].Position;

  // The second record's paragraph count, just after its type identifier.
  auto opened = FromBytes(Damaged(static_cast<std::size_t>(second) + 2, 0x7FFF, 16));
  ASSERT_TRUE(opened) << opened.Error().Text;
  HelpFile& file = opened.Value();
  std::uint16_t secondNumber = all.Value()[1].ContextNumbers.front();
  auto broken = file.FindTopic(secondNumber);
  ASSERT_FALSE(broken);
  EXPECT_EQ(broken.Error().Kind, ErrorKind::kDamaged);
  // rfind with start 0 can match only at the beginning, so a result of 0 means the message starts
  // with this prefix.
  EXPECT_EQ(broken.Error().Text.rfind("Damaged help file: ", 0), 0u) << broken.Error().Text;

  auto first = file.FindTopic(all.Value()[0].ContextNumbers.front());
  ASSERT_TRUE(first) << first.Error().Text;
  EXPECT_EQ(first.Value().Text(), all.Value()[0].Text());

  // One damaged topic fails the whole list instead of giving a shortened one, and with the same
  // message as the direct lookup.
  auto walk = file.AllTopics();
  ASSERT_FALSE(walk);
  EXPECT_EQ(walk.Error().Text, broken.Error().Text);
}

TEST(HelpFileTest, AskingForWhatIsNotThereIsAnError) {
  HelpFile file = OpenShowcase();
  auto missing = file.FindTopic(999);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.Error().Kind, ErrorKind::kNoSuchTopic);
  EXPECT_EQ(missing.Error().Text, "No topic has the context number 999.");

  // The positions are the file's start, one byte before the first topic, one byte into it, the
  // exclusive end of the topics, far past the file, and a negative number. TopicAt takes exact
  // starts, so 13 fails although it lies inside the topic at 12.
  for (std::int32_t position : {0, 11, 13, 462, 100000, -5}) {
    auto topic = file.TopicAt(position);
    ASSERT_FALSE(topic) << position;
    EXPECT_EQ(topic.Error().Kind, ErrorKind::kDamaged) << position;
  }
  EXPECT_TRUE(file.FindTopic(21));
}

}  // namespace
}  // namespace kolt
