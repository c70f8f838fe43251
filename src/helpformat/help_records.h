// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_HELP_RECORDS_H_
#define KOLT_HELPFORMAT_HELP_RECORDS_H_

#include "helpformat/compiled_topic.h"
#include "helpformat/context_index.h"
#include "helpformat/cross_ref_handler.h"
#include "stream/object_stream.h"

namespace kolt {

// The two records of a help file, each its type identifier (low byte first)
// and then its fields.

// Each reference value goes through `values`, at the first byte of its
// entry; with none, the values as they stand go out with the table in one
// write.
void StoreTopicRecord(ObjectStream& stream, const CompiledTopic& topic, CrossRefHandler* values);
void StoreIndexRecord(ObjectStream& stream, const ContextIndex& index);

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_HELP_RECORDS_H_
