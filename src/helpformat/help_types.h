// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_HELP_TYPES_H_
#define KOLT_HELPFORMAT_HELP_TYPES_H_

#include "helpformat/help_file_format.h"
#include "stream/stored_type_registry.h"

namespace kolt {

// Registers CompiledTopic under kTopicTypeId, then ContextIndex under
// kIndexTypeId. A stream stores and loads them once it is given the registry
// (ObjectStream::SetStoredTypes).
void RegisterHelpTypes(StoredTypeRegistry& registry);

// A registry that holds the two help types and nothing else, for readers of
// help files.
const StoredTypeRegistry& HelpFileTypes();

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_HELP_TYPES_H_
