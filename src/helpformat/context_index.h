// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_CONTEXT_INDEX_H_
#define KOLT_HELPFORMAT_CONTEXT_INDEX_H_

#include <bitset>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "stream/object_stream.h"

namespace kolt {

// The help file's index from context numbers to topic record positions: two
// parallel arrays of Capacity slots, the first EntryCount of them in use and
// in ascending order of context number (unsigned). Unused slots hold 0xFFFF
// and -1. Once it holds an entry, at least one slot is always unused.
// Its record (help_records.h) is kIndexTypeId and then what Store writes.
//
// Entering a number costs no search and no block move: the entries made are
// kept aside and merged into the sorted slots when the slots are next looked
// at, so that entering numbers in descending or random order stays linear.
class ContextIndex {
 public:
  // The slot that holds the number, or else the count of used slots whose
  // numbers are smaller: where the number belongs.
  std::int16_t FindSlot(std::uint16_t contextNumber) const;
  // Enters a number with its topic's position, or moves a number already
  // there to the new position. Grows both arrays by 10 slots when the count
  // reaches the capacity. A new number when kMaxIndexEntries are in use is
  // a fault of the caller (asserted): check CanRecord first.
  void SetEntry(std::uint16_t contextNumber, std::int32_t position);
  // False only for a new number that would need more than kMaxIndexCapacity
  // slots.
  bool CanRecord(std::uint16_t contextNumber) const;
  // The position entered for the number, if it is in use.
  std::optional<std::int32_t> PositionOf(std::uint16_t contextNumber) const;

  std::uint16_t Capacity() const { return capacity_; }
  std::uint16_t EntryCount() const { return entryCount_; }
  // All Capacity slots, used or not.
  std::span<const std::uint16_t> ContextNumbers() const;
  std::span<const std::int32_t> Positions() const;

  // Used count, capacity, all context numbers, all positions.
  void Store(ObjectStream& stream) const;
  // Reads what Store writes. A read past the end stops the load and is left
  // in the stream's Status; a used count above the capacity, a capacity above
  // kMaxIndexCapacity, used numbers out of order, or arrays that would run
  // past the end of the file throw DamagedHelpFile.
  static std::unique_ptr<ContextIndex> Load(ObjectStream& stream);

 private:
  struct NewEntry {
    std::uint16_t ContextNumber;
    std::int32_t Position;
  };

  bool Holds(std::int16_t slot, std::uint16_t contextNumber) const;
  // Brings the slots up to date with the entries made since they last were.
  void MergeNewEntries() const;
  std::vector<NewEntry> LatestOfEachNumber() const;
  template <typename Slot>
  static void GrowArray(std::vector<Slot>& slots, std::uint16_t newCapacity, Slot unused);

  std::uint16_t capacity_ = 0;
  std::uint16_t entryCount_ = 0;
  // The slots as of the last merge: mergedCount_ of them in use.
  mutable std::vector<std::uint16_t> contextNumbers_;
  mutable std::vector<std::int32_t> positions_;
  mutable std::uint16_t mergedCount_ = 0;
  // Entries made since, in the order they were made: a later one for the
  // same number wins.
  mutable std::vector<NewEntry> newEntries_;
  // The numbers in use, merged or not.
  std::bitset<65536> inUse_;
};

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_CONTEXT_INDEX_H_
