// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "compiler/reference_table.h"

#include <algorithm>
#include <utility>

#include "common/short_string.h"

namespace kolt {

int CompareReferenceNames(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    auto left = static_cast<unsigned char>(UpperAscii(a[i]));
    auto right = static_cast<unsigned char>(UpperAscii(b[i]));
    if (left != right) return left < right ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::uint32_t FoldedHash(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(UpperAscii(c));
    hash *= 0x100000001b3u;
  }
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

namespace {

// Room for as many names as an index holds, taken at the first name: a
// source of that many topics then neither moves its entries nor rehashes.
// Past that the table still grows.
constexpr std::size_t kFirstEntryRoom = 16384;
constexpr std::size_t kFirstSlotCount = 2 * kFirstEntryRoom;

}  // namespace

ReferenceEntry& ReferenceTable::FindOrAddReference(std::string_view name) {
  if (slots_.empty()) {
    slots_.resize(kFirstSlotCount);
    entries_.reserve(kFirstEntryRoom);
  }
  const std::uint32_t hash = FoldedHash(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.Entry == 0) break;
    if (slot.Hash == hash && FoldedEqual(entries_[slot.Entry - 1].Name, name)) {
      return entries_[slot.Entry - 1];
    }
  }
  ReferenceEntry& entry = entries_.emplace_back();
  entry.Name = std::string(name);
  // At most half full, so that a probe ends soon.
  if (2 * entries_.size() > slots_.size()) {
    Grow();
  } else {
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      if (slots_[at].Entry != 0) continue;
      slots_[at] = Slot{static_cast<std::uint32_t>(entries_.size()), hash};
      break;
    }
  }
  return entries_.back();
}

void ReferenceTable::Grow() {
  std::vector<Slot> slots(2 * slots_.size());
  const std::size_t mask = slots.size() - 1;
  for (std::size_t index = 0; index < entries_.size(); ++index) {
    const std::uint32_t hash = FoldedHash(entries_[index].Name);
    std::size_t at = hash & mask;
    while (slots[at].Entry != 0) at = (at + 1) & mask;
    slots[at] = Slot{static_cast<std::uint32_t>(index + 1), hash};
  }
  slots_ = std::move(slots);
}

std::vector<const ReferenceEntry*> ReferenceTable::InTableOrder(bool unresolvedOnly) const {
  std::vector<const ReferenceEntry*> ordered;
  ordered.reserve(entries_.size());
  for (const ReferenceEntry& entry : entries_) {
    if (!unresolvedOnly || !entry.Resolved) ordered.push_back(&entry);
  }
  std::sort(ordered.begin(), ordered.end(), [](const ReferenceEntry* a, const ReferenceEntry* b) {
    return CompareReferenceNames(a->Name, b->Name) < 0;
  });
  return ordered;
}

void ReferenceTable::RecordReference(std::string_view name, ObjectStream& stream) {
  ReferenceEntry& entry = FindOrAddReference(name);
  if (entry.Resolved) {
    stream.WriteU16(entry.Value);
    return;
  }
  entry.PatchSites.push_back(stream.Position());
  stream.WriteU16(kUndefinedRefValue);
}

void ApplyPatches(const std::vector<std::int32_t>& patchSites, std::uint16_t value,
                  ObjectStream& stream) {
  stream.OverwriteU16(patchSites, value);
}

std::vector<std::int32_t> ReferenceTable::DefineReference(std::string_view name,
                                                          std::uint16_t value, Messages& messages) {
  ReferenceEntry& entry = FindOrAddReference(name);
  if (entry.Resolved) messages.ReportError(MessageKind::kRedefinition, entry.Name);
  entry.Resolved = true;
  entry.Value = value;
  return std::exchange(entry.PatchSites, {});
}

void ReferenceTable::ResolveReference(std::string_view name, std::uint16_t value,
                                      ObjectStream& stream, Messages& messages) {
  ApplyPatches(DefineReference(name, value, messages), value, stream);
}

void ReferenceTable::WarnUndefinedReferences(Messages& messages) const {
  for (const ReferenceEntry* entry : InTableOrder(true)) {
    messages.ReportWarning(MessageKind::kUndefinedReference, entry->Name);
  }
}

std::vector<const ReferenceEntry*> ReferenceTable::Entries() const {
  return InTableOrder(false);
}

}  // namespace kolt
