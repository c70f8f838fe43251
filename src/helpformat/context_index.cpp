#include "helpformat/context_index.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "common/little_endian.h"
#include "helpformat/help_file_damage.h"
#include "helpformat/help_file_layout.h"

namespace kolt {
namespace {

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

std::int16_t ContextIndex::FindSlot(std::uint16_t contextNumber) const {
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
      if (here == contextNumber) lo = mid;
    }
  }
  return static_cast<std::int16_t>(lo);
}

bool ContextIndex::Holds(std::int16_t slot, std::uint16_t contextNumber) const {
  return slot < entryCount_ && contextNumbers_[static_cast<std::size_t>(slot)] == contextNumber;
}

bool ContextIndex::CanRecord(std::uint16_t contextNumber) const {
  return entryCount_ < kMaxIndexEntries || Holds(FindSlot(contextNumber), contextNumber);
}

std::optional<std::int32_t> ContextIndex::PositionOf(std::uint16_t contextNumber) const {
  std::int16_t slot = FindSlot(contextNumber);
  if (!Holds(slot, contextNumber)) return std::nullopt;
  return positions_[static_cast<std::size_t>(slot)];
}

void ContextIndex::SetEntry(std::uint16_t contextNumber, std::int32_t position) {
  std::int16_t found = FindSlot(contextNumber);
  auto slot = static_cast<std::size_t>(found);
  if (Holds(found, contextNumber)) {
    positions_[slot] = position;
    return;
  }
  if (entryCount_ >= kMaxIndexEntries) {
    throw std::length_error("an index holds at most 16379 entries");
  }
  ++entryCount_;
  if (entryCount_ >= capacity_) {
    auto newCapacity = static_cast<std::uint16_t>((entryCount_ + kIndexCapacityStep) /
                                                  kIndexCapacityStep * kIndexCapacityStep);
    GrowArray(contextNumbers_, newCapacity, kUnusedContextNumber);
    GrowArray(positions_, newCapacity, kUnusedPosition);
    capacity_ = newCapacity;
  }
  auto lastUsed = static_cast<std::ptrdiff_t>(entryCount_ - 1);
  std::copy_backward(contextNumbers_.begin() + found, contextNumbers_.begin() + lastUsed,
                     contextNumbers_.begin() + lastUsed + 1);
  std::copy_backward(positions_.begin() + found, positions_.begin() + lastUsed,
                     positions_.begin() + lastUsed + 1);
  contextNumbers_[slot] = contextNumber;
  positions_[slot] = position;
}

// The new slots are filled once, at growth; a shift never has to write them.
template <typename Slot>
void ContextIndex::GrowArray(std::vector<Slot>& slots, std::uint16_t newCapacity, Slot unused) {
  slots.resize(newCapacity, unused);
}

void ContextIndex::Store(ObjectStream& stream) const {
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
  if (stream.Status() != StreamOk) return index;
  if (entryCount > capacity) throw DamagedHelpFile("the index holds more entries than slots.");
  if (capacity > kMaxIndexCapacity) throw DamagedHelpFile("the index has too many slots.");
  guard.Require(capacity * kIndexSlotLength, kIndexPastEnd);
  std::vector<std::uint16_t> contextNumbers = ReadContextNumbers(stream, capacity);
  std::vector<std::int32_t> positions = ReadPositions(stream, capacity);
  if (stream.Status() != StreamOk) return index;
  auto used = std::span(contextNumbers).first(entryCount);
  if (std::adjacent_find(used.begin(), used.end(), std::greater_equal<>()) != used.end()) {
    throw DamagedHelpFile("the index is out of order.");
  }
  index->contextNumbers_ = std::move(contextNumbers);
  index->positions_ = std::move(positions);
  index->entryCount_ = entryCount;
  index->capacity_ = capacity;
  return index;
}

}  // namespace kolt
