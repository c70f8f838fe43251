// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "compiler/reference_table.h"

#include <algorithm>
#include <cstring>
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

namespace {

constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

// Up to eight bytes of a name as one little-endian word, zero past its end.
std::uint64_t NameWord(const char* bytes, std::size_t count) {
  std::uint64_t word = 0;
  if (count == 8) {
    std::memcpy(&word, bytes, 8);
    return word;
  }
  std::size_t at = 0;
  if ((count & 4) != 0) {
    std::uint32_t part = 0;
    std::memcpy(&part, bytes, 4);
    word = part;
    at = 4;
  }
  if ((count & 2) != 0) {
    std::uint16_t part = 0;
    std::memcpy(&part, bytes + at, 2);
    word |= std::uint64_t{part} << (8 * at);
    at += 2;
  }
  if ((count & 1) != 0) word |= std::uint64_t{static_cast<unsigned char>(bytes[at])} << (8 * at);
  return word;
}

// The word with each byte "a" to "z" made its capital, all eight at once;
// bytes above 127 are left alone, as UpperAscii leaves them.
std::uint64_t FoldLetters(std::uint64_t word) {
  const std::uint64_t low7 = word & (0x7F * kEveryByte);
  const std::uint64_t fromA = low7 + (0x80 - 'a') * kEveryByte;      // top bit: at least "a"
  const std::uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kEveryByte;  // top bit: past "z"
  const std::uint64_t lower = fromA & ~pastZ & ~word & (0x80 * kEveryByte);
  return word - (lower >> 2);
}

}  // namespace

// A name as the table compares it: its first eight bytes and, past eight,
// its last eight (they overlap below sixteen), their letters made capitals,
// and a hash of them and the length. Names longer than sixteen bytes are
// compared whole as well. Only the table sees the hash, so it may differ
// from FoldedHash.
ReferenceTable::FoldedKey ReferenceTable::KeyOf(std::string_view name) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
  const std::size_t size = name.size();
  FoldedKey key{};
  if (size <= 8) {
    key.Prefix = FoldLetters(NameWord(name.data(), size));
  } else {
    key.Prefix = FoldLetters(NameWord(name.data(), 8));
    key.Suffix = FoldLetters(NameWord(name.data() + size - 8, 8));
  }
  std::uint64_t hash = (key.Prefix ^ size) * kMultiplier;
  hash = (hash ^ (hash >> 29) ^ key.Suffix) * kMultiplier;
  key.Hash = static_cast<std::uint32_t>(hash >> 32);
  return key;
}

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t at = 0; at < a.size(); at += 8) {
    std::size_t count = std::min<std::size_t>(a.size() - at, 8);
    if (FoldLetters(NameWord(a.data() + at, count)) != FoldLetters(NameWord(b.data() + at, count)))
      return false;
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
  const FoldedKey key = KeyOf(name);
  const std::uint32_t hash = key.Hash;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot slot = slots_[at];
    if (slot.Entry == 0) break;
    if (slot.Hash != hash) continue;
    ReferenceEntry& found = entries_[slot.Entry - 1];
    if (found.FoldedPrefix == key.Prefix && found.FoldedSuffix == key.Suffix &&
        found.Name.size() == name.size() && (name.size() <= 16 || FoldedEqual(found.Name, name))) {
      return found;
    }
  }
  ReferenceEntry& entry = entries_.emplace_back();
  entry.Name = std::string(name);
  entry.FoldedPrefix = key.Prefix;
  entry.FoldedSuffix = key.Suffix;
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
    const std::uint32_t hash = KeyOf(entries_[index].Name).Hash;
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
  std::uint32_t site = freePatchSite_;
  if (site != ReferenceEntry::kNoPatchSite) {
    freePatchSite_ = patchSites_[site].Next;
  } else {
    site = static_cast<std::uint32_t>(patchSites_.size());
    patchSites_.emplace_back();
  }
  patchSites_[site] = PatchSite{stream.Position(), entry.NewestPatchSite};
  entry.NewestPatchSite = site;
  stream.WriteU16(kUndefinedRefValue);
}

void ReferenceTable::ResolveReference(std::string_view name, std::uint16_t value,
                                      ObjectStream& stream, Messages& messages) {
  ReferenceEntry& entry = FindOrAddReference(name);
  if (entry.Resolved) messages.ReportError(MessageKind::kRedefinition, entry.Name);
  entry.Resolved = true;
  entry.Value = value;
  patching_.clear();
  std::uint32_t site = std::exchange(entry.NewestPatchSite, ReferenceEntry::kNoPatchSite);
  while (site != ReferenceEntry::kNoPatchSite) {
    PatchSite& patch = patchSites_[site];
    patching_.push_back(patch.Position);
    std::uint32_t next = patch.Next;
    patch.Next = freePatchSite_;
    freePatchSite_ = site;
    site = next;
  }
  stream.OverwriteU16(patching_, value);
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
