// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_HELP_RECORD_LOADER_H_
#define KOLT_HELPFORMAT_HELP_RECORD_LOADER_H_

#include <cstdint>
#include <memory>

#include "common/status.h"
#include "helpformat/compiled_topic.h"
#include "helpformat/context_index.h"
#include "helpformat/topic_view.h"
#include "stream/object_stream.h"

namespace kolt {

struct LoadedTopic {
  std::unique_ptr<CompiledTopic> Topic;
  std::int32_t End = 0;  // the position just after the record
};

// Loads the records of a help file through a stream, checking what a file
// that no one checked can get wrong. A failure leaves the stream's Status as the load left it.

// The index record at the header's index position.
Result<std::unique_ptr<ContextIndex>> LoadIndexRecord(ObjectStream& stream, std::int32_t position);

// The topic record at position, which must lie among the topic records:
// from offset 12 up to topicsEnd, the index position.
Result<LoadedTopic> LoadTopicRecord(ObjectStream& stream, std::int32_t position,
                                    std::int32_t topicsEnd);
// The same decoded into a record that is reused from one topic to the next;
// gives the position just after the record. The errors are those above.
Result<std::int32_t> LoadTopicRecord(ObjectStream& stream, std::int32_t position,
                                     std::int32_t topicsEnd, TopicRecord& into);

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_HELP_RECORD_LOADER_H_
