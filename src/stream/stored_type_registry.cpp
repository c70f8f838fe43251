// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "stream/stored_type_registry.h"

#include "common/invariant.h"

namespace kolt {

// Keeps the known stored types in one vector, which registration appends to and both lookups scan
// from the front.
void StoredTypeRegistry::RegisterStoredType(const StoredTypeRecord& record) {
  AssertInvariant(record.typeId != 0, "stored type registered with identifier 0");
  // The C++ type must be new too, so either lookup has at most one match.
  AssertInvariant(FindById(record.typeId) == nullptr && FindByType(record.type) == nullptr,
                  "stored type registered twice");
  records_.push_back(record);
}

const StoredTypeRecord* StoredTypeRegistry::FindById(std::uint16_t typeId) const {
  for (const StoredTypeRecord& record : records_) {
    // Points into the vector: a later registration may reallocate it and invalidate this pointer.
    if (record.typeId == typeId) return &record;
  }
  return nullptr;
}

const StoredTypeRecord* StoredTypeRegistry::FindByType(std::type_index type) const {
  for (const StoredTypeRecord& record : records_) {
    if (record.type == type) return &record;
  }
  return nullptr;
}

}  // namespace kolt
