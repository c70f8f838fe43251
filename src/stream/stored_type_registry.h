// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_STREAM_STORED_TYPE_REGISTRY_H_
#define KOLT_STREAM_STORED_TYPE_REGISTRY_H_

#include <cstdint>
#include <memory>
#include <typeindex>
#include <vector>

namespace kolt {

class ObjectStream;

// Base of every object a stream can store and load by type identifier.
class StoredObject {
 public:
  virtual ~StoredObject() = default;
};

// How one class is stored: its identifier in the file, and the routines that
// write its fields and build a new object from them.
struct StoredTypeRecord {
  std::uint16_t typeId;
  std::type_index type;
  std::unique_ptr<StoredObject> (*load)(ObjectStream& stream);
  void (*store)(const StoredObject& object, ObjectStream& stream);
};

// The classes a stream knows. Registering identifier 0, or an identifier a
// second time, is a fault in the program (asserted).
class StoredTypeRegistry {
 public:
  void RegisterStoredType(const StoredTypeRecord& record);
  const StoredTypeRecord* FindById(std::uint16_t typeId) const;
  const StoredTypeRecord* FindByType(std::type_index type) const;

 private:
  std::vector<StoredTypeRecord> records_;
};

}  // namespace kolt

#endif  // KOLT_STREAM_STORED_TYPE_REGISTRY_H_
