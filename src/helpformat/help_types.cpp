// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_types.h"

#include <typeindex>

#include "helpformat/compiled_topic.h"
#include "helpformat/context_index.h"

namespace kolt {
namespace {

// Describes the two record types to a StoredTypeRegistry, tying each type identifier to its C++
// type and its load and store functions.
template <typename Stored>
StoredTypeRecord RegistrationOf(std::uint16_t typeId) {
  return StoredTypeRecord{
      typeId,
      std::type_index(typeid(Stored)),
      [](ObjectStream& stream) -> std::unique_ptr<StoredObject> { return Stored::Load(stream); },
      [](const StoredObject& object, ObjectStream& stream) {
        // The cast is unchecked, so the object passed in must really be a Stored.
        static_cast<const Stored&>(object).Store(stream);
      },
  };
}

}  // namespace

void RegisterHelpTypes(StoredTypeRegistry& registry) {
  registry.RegisterStoredType(RegistrationOf<CompiledTopic>(kTopicTypeId));
  registry.RegisterStoredType(RegistrationOf<ContextIndex>(kIndexTypeId));
}

// The registry is built on the first call and shared by later ones; the language makes that
// initialisation happen once even with several threads.
const StoredTypeRegistry& HelpFileTypes() {
  static const StoredTypeRegistry registry = [] {
    StoredTypeRegistry types;
    RegisterHelpTypes(types);
    return types;
  }();
  return registry;
}

}  // namespace kolt
