#include "stream/stored_type_registry.h"

#include <stdexcept>

namespace kolt {

void StoredTypeRegistry::RegisterStoredType(const StoredTypeRecord& record) {
  if (record.typeId == 0) throw std::logic_error("stored type registered with identifier 0");
  if (FindById(record.typeId) != nullptr || FindByType(record.type) != nullptr) {
    throw std::logic_error("stored type registered twice");
  }
  records_.push_back(record);
}

const StoredTypeRecord* StoredTypeRegistry::FindById(std::uint16_t typeId) const {
  for (const StoredTypeRecord& record : records_) {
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
