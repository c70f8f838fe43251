// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_records.h"

#include "helpformat/help_file_format.h"

namespace kolt {

// Writes a record at the stream's current position, with the type identifier first because the
// loader picks the decoder by it before reading any fields.
void StoreTopicRecord(ObjectStream& stream, const CompiledTopic& topic, CrossRefHandler* values) {
  stream.WriteU16(kTopicTypeId);
  topic.Store(stream, values);
}

void StoreIndexRecord(ObjectStream& stream, const ContextIndex& index) {
  stream.WriteU16(kIndexTypeId);
  index.Store(stream);
}

}  // namespace kolt
