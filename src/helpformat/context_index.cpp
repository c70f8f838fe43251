// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/context_index.h"

#include <algorithm>
#include <functional>

#include "common/invariant.h"
#include "common/little_endian.h"
#include "helpformat/help_file_damage.h"
#include "helpformat/help_file_format.h"

namespace kolt {
namespace {

// Keeps the help index as two parallel sorted arrays and puts the sorting off. SetEntry updates
// the in-use bits, the count and the capacity at once but only queues the entry; FindSlot, the two
// span getters and Store merge the queue into the slots before they read them, which is why const
// methods change mutable members. Load fills the same state from a stream with nothing queued. The
// helpers here turn each array into one block of little-endian bytes, so that it crosses the
// stream in a single call.
void WriteContextNumbers(ObjectStream& stream, std::span<const std::uint16_t> numbers) {
  std::vector<unsigned char> bytes(numbers.size() * 2);
  for (std::size_t i = 0; i < numbers.size(); ++i) EncodeFixed16(&bytes[i * 2], numbers[i]);
  stream.Write(bytes.data(), bytes.size());
}

void WritePositions(ObjectStream& stream, std::span<const std::int32_t> positions) {
  std::vector<unsigned char> bytes(positions.size() * 4);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    EncodeFixed32(&bytes[i * 4], static_cast<std::uint32_t>(positions[i]));
  }
  stream.Write(bytes.data(), bytes.size());
}

std::vector<std::uint16_t> ReadContextNumbers(ObjectStream& stream, std::size_t count) {
  std::vector<unsigned char> bytes(count * 2);
  stream.Read(bytes.data(), bytes.size());
  std::vector<std::uint16_t> numbers(count);
  for (std::size_t i = 0; i < count; ++i) numbers[i] = DecodeFixed16(&bytes[i * 2]);
  return numbers;
}

std::vector<std::int32_t> ReadPositions(ObjectStream& stream, std::size_t count) {
  std::vector<unsigned char> bytes(count * 4);
  stream.Read(bytes.data(), bytes.size());
  std::vector<std::int32_t> positions(count);
  for (std::size_t i = 0; i < count; ++i) {
    positions[i] = static_cast<std::int32_t>(DecodeFixed32(&bytes[i * 4]));
  }
  return positions;
}

}  // namespace

// Binary search that ends with lo at the number's slot or where it would go: for 25 among 10, 20,
// 30 it tries 20 (lo = 2), then 30 (hi = 1), and returns 2. A number above all used ones gives
// entryCount_.
std::int16_t ContextIndex::FindSlot(std::uint16_t contextNumber) const {
  MergeNewEntries();
  int lo = 0;
  if (entryCount_ == 0) return 0;
  int hi = entryCount_ - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    std::uint16_t here = contextNumbers_[static_cast<std::size_t>(mid)];
    if (here < contextNumber) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      // With hi already mid - 1, this ends the loop with the match in lo.
      if (here == contextNumber) lo = mid;
    }
  }
  return static_cast<std::int16_t>(lo);
}

// Merges nothing itself, so slot must come from a FindSlot call with no SetEntry in between. The
// count test comes first because FindSlot may return entryCount_, and because 0xFFFF is a legal
// number that would otherwise match an unused slot.
bool ContextIndex::Holds(std::int16_t slot, std::uint16_t contextNumber) const {
  return slot < entryCount_ && contextNumbers_[static_cast<std::size_t>(slot)] == contextNumber;
}

bool ContextIndex::CanRecord(std::uint16_t contextNumber) const {
  return entryCount_ < kMaxIndexEntries || inUse_[contextNumber];
}

std::optional<std::int32_t> ContextIndex::PositionOf(std::uint16_t contextNumber) const {
  std::int16_t slot = FindSlot(contextNumber);
  if (!Holds(slot, contextNumber)) return std::nullopt;
  return positions_[static_cast<std::size_t>(slot)];
}

std::span<const std::uint16_t> ContextIndex::ContextNumbers() const {
  MergeNewEntries();
  return contextNumbers_;
}

// The span views the live array: a later merge can reallocate it or shift its slots.
std::span<const std::int32_t> ContextIndex::Positions() const {
  MergeNewEntries();
  return positions_;
}

// The capacity follows the count at once, as if every entry were inserted
// on the spot; the arrays catch up at the merge.
void ContextIndex::SetEntry(std::uint16_t contextNumber, std::int32_t position) {
  if (!inUse_[contextNumber]) {
    AssertInvariant(entryCount_ < kMaxIndexEntries, "an index holds at most 16379 entries");
    inUse_[contextNumber] = true;
    ++entryCount_;
    // Growing already at equality leaves a slot unused: the first entry gives (1 + 10) / 10 * 10 =
    // 10 slots, the tenth gives 20.
    if (entryCount_ >= capacity_) {
      capacity_ = static_cast<std::uint16_t>((entryCount_ + kIndexCapacityStep) /
                                             kIndexCapacityStep * kIndexCapacityStep);
    }
  }
  newEntries_.push_back({contextNumber, position});
}

// Keeps the latest new entry of each number, sorts them, and merges them
// with the used slots from the back, so that every slot moves at most once.
void ContextIndex::MergeNewEntries() const {
  if (newEntries_.empty()) return;
  std::vector<NewEntry> latest = LatestOfEachNumber();
  std::sort(latest.begin(), latest.end(),
            [](const NewEntry& a, const NewEntry& b) { return a.ContextNumber < b.ContextNumber; });
  GrowArray(contextNumbers_, capacity_, kUnusedContextNumber);
  GrowArray(positions_, capacity_, kUnusedPosition);
  std::size_t old = mergedCount_;
  // entryCount_ already counts the queued new numbers, so this is the final end of the used slots.
  // With 10, 20, 30 merged and 20, 25 queued it is 4: 30 moves to slot 3, 25 goes to slot 2, 20
  // replaces its old entry in slot 1, and 10 stays where it is.
  std::size_t slot = entryCount_;
  for (auto entry = latest.rbegin(); entry != latest.rend(); ++entry) {
    while (old > 0 && contextNumbers_[old - 1] > entry->ContextNumber) {
      --old;
      --slot;
      contextNumbers_[slot] = contextNumbers_[old];
      positions_[slot] = positions_[old];
    }
    if (old > 0 && contextNumbers_[old - 1] == entry->ContextNumber) --old;  // a number moving
    --slot;
    contextNumbers_[slot] = entry->ContextNumber;
    positions_[slot] = entry->Position;
  }
  newEntries_.clear();
  mergedCount_ = entryCount_;
}

// Walks the queue backwards so that the first sighting of a number is its latest entry: 7 at 100,
// 9 at 200, 7 at 300 gives 7 at 300 and 9 at 200. The merge needs numbers to be distinct, or its
// slot count would not come out.
std::vector<ContextIndex::NewEntry> ContextIndex::LatestOfEachNumber() const {
  std::vector<NewEntry> latest;
  latest.reserve(newEntries_.size());
  std::bitset<65536> seen;
  for (auto entry = newEntries_.rbegin(); entry != newEntries_.rend(); ++entry) {
    if (seen[entry->ContextNumber]) continue;
    seen[entry->ContextNumber] = true;
    latest.push_back(*entry);
  }
  return latest;
}

// The new slots are filled once, at growth; a merge never has to write them.
template <typename Slot>
void ContextIndex::GrowArray(std::vector<Slot>& slots, std::uint16_t newCapacity, Slot unused) {
  slots.resize(newCapacity, unused);
}

void ContextIndex::Store(ObjectStream& stream) const {
  MergeNewEntries();
  stream.WriteU16(entryCount_);
  stream.WriteU16(capacity_);
  WriteContextNumbers(stream, contextNumbers_);
  WritePositions(stream, positions_);
}

std::unique_ptr<ContextIndex> ContextIndex::Load(ObjectStream& stream) {
  auto index = std::make_unique<ContextIndex>();
  StoredBytesGuard guard(stream);
  std::uint16_t entryCount = stream.ReadU16();
  std::uint16_t capacity = stream.ReadU16();
  // Comes before the checks, so that a failed read is reported by Status and not as damage.
  if (stream.Status() != StreamOk) return index;
  if (entryCount > capacity) throw DamagedHelpFile("the index holds more entries than slots.");
  if (capacity > kMaxIndexCapacity) throw DamagedHelpFile("the index has too many slots.");
  // Must precede the array reads, which allocate by capacity; 20 slots need 120 bytes.
  guard.Require(capacity * kIndexSlotLength, kIndexPastEnd);
  std::vector<std::uint16_t> contextNumbers = ReadContextNumbers(stream, capacity);
  std::vector<std::int32_t> positions = ReadPositions(stream, capacity);
  if (stream.Status() != StreamOk) return index;
  auto used = std::span(contextNumbers).first(entryCount);
  // greater_equal also rejects equal neighbours, since each number may have only one slot.
  if (std::adjacent_find(used.begin(), used.end(), std::greater_equal<>()) != used.end()) {
    throw DamagedHelpFile("the index is out of order.");
  }
  for (std::uint16_t number : used) index->inUse_[number] = true;
  index->contextNumbers_ = std::move(contextNumbers);
  index->positions_ = std::move(positions);
  index->entryCount_ = entryCount;
  index->mergedCount_ = entryCount;
  index->capacity_ = capacity;
  return index;
}

}  // namespace kolt
