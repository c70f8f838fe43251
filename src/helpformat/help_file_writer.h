// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_HELP_FILE_WRITER_H_
#define KOLT_HELPFORMAT_HELP_FILE_WRITER_H_

#include <cstdint>
#include <memory>

#include "helpformat/compiled_topic.h"
#include "helpformat/context_index.h"
#include "helpformat/cross_ref_handler.h"
#include "report/messages.h"
#include "stream/object_stream.h"

namespace kolt {

// Enters a context number with its topic's position. A new number beyond
// what an index holds ends the run with "Too many topics.".
void RecordContextNumber(ContextIndex& index, std::uint16_t contextNumber, std::int32_t position,
                         Messages& messages);

// Places each topic record of a help file and, when finished, writes the
// index record after the last topic and the header at offset 0. The order of
// calls: Open; for each topic RecordTopicPosition for each of its context
// numbers, then StoreTopic; Finish.
//
// A writer that is destroyed without Finish writes nothing more: the file
// keeps what reached it, without index and header.
class HelpFileWriter {
 public:
  explicit HelpFileWriter(Messages& messages) : messages_(messages) {}
  ~HelpFileWriter();
  HelpFileWriter(const HelpFileWriter&) = delete;
  HelpFileWriter& operator=(const HelpFileWriter&) = delete;

  // Takes the stream over. A stream that holds a help file gets its index
  // loaded and its next topic goes where the index was; any other stream is
  // started anew at offset 12, with nothing written yet. A help file whose
  // index cannot be loaded ends the run with the damage found.
  void Open(std::unique_ptr<ObjectStream> stream);
  // Enters the context number with the position at which the next topic will
  // be stored. A new number beyond what an index holds ends the run with
  // "Too many topics.".
  void RecordTopicPosition(std::uint16_t contextNumber);
  // Writes the topic record at the next position, each reference value
  // through `values` (none: as they stand); the topic stays the caller's.
  void StoreTopic(const CompiledTopic& topic, CrossRefHandler* values);
  // Writes the index record and the header when anything changed, then
  // closes the stream and lets it go. Once finished, it does nothing.
  void Finish();

  ObjectStream& TargetStream() { return *targetStream_; }
  std::int32_t IndexStart() const { return indexStart_; }
  bool Changed() const { return changed_; }
  const ContextIndex& TopicIndex() const { return *topicIndex_; }

 private:
  void LoadExistingIndex();
  void StoreIndexAndHeader();

  Messages& messages_;
  std::unique_ptr<ObjectStream> targetStream_;
  bool changed_ = false;
  std::unique_ptr<ContextIndex> topicIndex_;
  std::int32_t indexStart_ = 0;
};

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_HELP_FILE_WRITER_H_
