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

ReferenceEntry& ReferenceTable::FindOrAddReference(std::string_view name) {
  auto [place, added] = entries_.try_emplace(UpperCaseAsciiString(name));
  if (added) place->second.Name = std::string(name);
  return place->second;
}

std::vector<const ReferenceTable::Slot*> ReferenceTable::InTableOrder(bool unresolvedOnly) const {
  std::vector<const Slot*> slots;
  for (const Slot& slot : entries_) {
    if (!unresolvedOnly || !slot.second.Resolved) slots.push_back(&slot);
  }
  std::sort(slots.begin(), slots.end(), [](const Slot* a, const Slot* b) {
    return CompareReferenceNames(a->first, b->first) < 0;
  });
  return slots;
}

void ReferenceTable::RecordReference(std::string_view name, ObjectStream& stream) {
  ReferenceEntry& entry = FindOrAddReference(name);
  if (entry.Resolved) {
    stream.WriteU16(entry.Value);
    return;
  }
  entry.PatchSites.push_back(stream.Position());
  stream.WriteU16(kPlaceholder);
}

void ApplyPatches(const std::vector<std::int32_t>& patchSites, std::uint16_t value,
                  ObjectStream& stream) {
  std::int32_t resume = stream.Position();
  for (auto site = patchSites.rbegin(); site != patchSites.rend(); ++site) {
    stream.Seek(*site);
    stream.WriteU16(value);
  }
  stream.Seek(resume);
}

std::vector<std::int32_t> ReferenceTable::DefineReference(std::string_view name,
                                                          std::uint16_t value, Messages& messages) {
  ReferenceEntry& entry = FindOrAddReference(name);
  if (entry.Resolved) messages.ReportError(JoinShort({"Redefinition of ", entry.Name}));
  entry.Resolved = true;
  entry.Value = value;
  return std::exchange(entry.PatchSites, {});
}

void ReferenceTable::ResolveReference(std::string_view name, std::uint16_t value,
                                      ObjectStream& stream, Messages& messages) {
  ApplyPatches(DefineReference(name, value, messages), value, stream);
}

void ReferenceTable::WarnUndefinedReferences(Messages& messages) const {
  for (const Slot* slot : InTableOrder(true)) {
    messages.ReportWarning(
        JoinShort({"Topic referenced but not defined: ", "\"", slot->second.Name, "\""}));
  }
}

std::vector<const ReferenceEntry*> ReferenceTable::Entries() const {
  std::vector<const ReferenceEntry*> all;
  all.reserve(entries_.size());
  for (const Slot* slot : InTableOrder(false)) all.push_back(&slot->second);
  return all;
}

}  // namespace kolt
