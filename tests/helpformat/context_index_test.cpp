// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/context_index.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "helpformat/help_format_testing.h"

namespace kolt {
namespace {

using testing::HexBytes;
using testing::HexDump;
using testing::Repeated;
using testing::StoredBytes;

// Fills indexes that map context numbers to record positions and checks lookup, growth,
// replacement and the stored bytes. IndexOf gives each number the position 1000 plus itself, so a
// position shows which number it belongs to. Used slots stay in ascending order of number whatever
// the order of entry, and free slots hold 0xFFFF and -1, which are stored as well.
ContextIndex IndexOf(std::initializer_list<std::uint16_t> numbers) {
  ContextIndex index;
  for (std::uint16_t number : numbers) index.SetEntry(number, 1000 + number);
  return index;
}

TEST(ContextIndexTest, FindSlotGivesTheSlotOfANumberOrWhereItBelongs) {
  const ContextIndex index = IndexOf({3, 5, 9});
  // For a number that is not there the slot is that of the next larger one: 4 lies between 3 in
  // slot 0 and 5 in slot 1 and gets 1. Past the last number it equals the entry count. Numbers
  // compare as unsigned, so 0xFF01 comes last.
  const struct {
    std::uint16_t Number;
    std::int16_t Slot;
  } cases[] = {{5, 1}, {4, 1}, {2, 0}, {10, 3}, {0xFF01, 3}, {3, 0}, {9, 2}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(index.FindSlot(c.Number), c.Slot) << c.Number;
  EXPECT_EQ(ContextIndex().FindSlot(7), 0);
}

TEST(ContextIndexTest, GrowsByTenWhenTheCountReachesTheCapacity) {
  const struct {
    // The tenth entry already brings the capacity to 20, so at least one slot stays free.
    int Entries;
    std::uint16_t Capacity;
  } cases[] = {{1, 10}, {9, 10}, {10, 20}, {19, 20}, {20, 30}, {30, 40}};
  for (const auto& c : cases) {
    ContextIndex index;
    // Entered in descending order: every entry moves the used slots up.
    for (int i = c.Entries; i >= 1; --i) index.SetEntry(static_cast<std::uint16_t>(i * 2), i);
    ASSERT_EQ(index.Capacity(), c.Capacity) << c.Entries;
    ASSERT_EQ(index.EntryCount(), c.Entries);
    for (int slot = 0; slot < c.Capacity; ++slot) {
      bool used = slot < c.Entries;
      auto at = static_cast<std::size_t>(slot);
      // Entry i has the number 2i and the position i and must end up in slot i - 1, for example
      // number 6 with position 3 in slot 2.
      EXPECT_EQ(index.ContextNumbers()[at], used ? (slot + 1) * 2 : 0xFFFF) << slot;
      EXPECT_EQ(index.Positions()[at], used ? slot + 1 : -1) << slot;
    }
  }
}

TEST(ContextIndexTest, RecordingANumberAgainMovesOnlyItsPosition) {
  ContextIndex index = IndexOf({4, 8});
  index.SetEntry(8, 77);
  EXPECT_EQ(index.EntryCount(), 2);
  EXPECT_EQ(index.PositionOf(8), 77);
  EXPECT_EQ(index.PositionOf(4), 1004);
  EXPECT_EQ(index.PositionOf(5), std::nullopt);

  // The same value that fills free slots is a valid number too: the entry count, not the value,
  // tells used slots from free ones.
  index.SetEntry(65535, 5);
  EXPECT_EQ(index.EntryCount(), 3);
  EXPECT_EQ(index.ContextNumbers()[2], 65535);
  EXPECT_EQ(index.PositionOf(65535), 5);
}

TEST(ContextIndexTest, StoresCountCapacityAndAllSlots) {
  ContextIndex index;
  index.SetEntry(5, 0x50);
  index.SetEntry(3, 0x30);
  index.SetEntry(0xFF01, 0x12345678);
  // Entered as 5, 3, 0xFF01, 4 but stored in ascending order, with the positions moved along; six
  // of the ten slots stay free.
  index.SetEntry(4, 0x40);
  EXPECT_EQ(
      HexDump(StoredBytes(index)),
      HexDump(HexBytes("11 27 04 00 0A 00  03 00 04 00 05 00 01 FF") + Repeated("\xFF\xFF", 6) +
              HexBytes("30 00 00 00 40 00 00 00 50 00 00 00 78 56 34 12") +
              Repeated("\xFF\xFF\xFF\xFF", 6)));

  EXPECT_EQ(HexDump(StoredBytes(ContextIndex())), HexDump(HexBytes("11 27 00 00 00 00")));

  // Ten entries need capacity 20: 6 + 20 x 2 + 20 x 4 bytes.
  ContextIndex ten = IndexOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_EQ(HexDump(StoredBytes(ten)),
            HexDump(HexBytes("11 27 0A 00 14 00  00 00 01 00 02 00 03 00 04 00"
                             "  05 00 06 00 07 00 08 00 09 00") +
                    Repeated("\xFF\xFF", 10) +
                    HexBytes("E8 03 00 00 E9 03 00 00 EA 03 00 00 EB 03 00 00 EC 03 00 00"
                             "  ED 03 00 00 EE 03 00 00 EF 03 00 00 F0 03 00 00 F1 03 00 00") +
                    Repeated("\xFF\xFF\xFF\xFF", 10)));
}

TEST(ContextIndexTest, HoldsAtMost16379Entries) {
  ContextIndex index;
  // The numbers are multiples of 3 up to 49134, so 1 is new to the full index while 300 is in it
  // and can still get another position.
  for (int i = 0; i < 16379; ++i) index.SetEntry(static_cast<std::uint16_t>(i * 3), i);
  EXPECT_EQ(index.Capacity(), 16380);
  EXPECT_FALSE(index.CanRecord(1));
  EXPECT_DEATH(index.SetEntry(1, 0), "internal fault: an index holds at most 16379 entries");
  EXPECT_TRUE(index.CanRecord(300));
  index.SetEntry(300, 7);
  EXPECT_EQ(index.PositionOf(300), 7);
  EXPECT_EQ(index.EntryCount(), 16379);
  EXPECT_EQ(StoredBytes(index).size(), 6 + 16380 * 6u);
}

}  // namespace
}  // namespace kolt
