// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_COMPILED_TOPIC_H_
#define KOLT_HELPFORMAT_COMPILED_TOPIC_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/text_paragraph.h"
#include "helpformat/cross_ref_entry.h"
#include "helpformat/cross_ref_handler.h"
#include "stream/object_stream.h"

namespace kolt {

// What a help viewer keeps with a topic while it shows it. Never stored;
// creating and loading a topic set it alike.
struct ViewerState {
  std::int16_t SelectedCrossRef = 0;
  std::int16_t TopLine = 0;
  std::int16_t WrapWidth = 32767;  // none laid out yet
  std::int32_t Reserved = 0;
};

// One topic in memory: its paragraphs in text order and its table of
// cross-references, numbered from 1. Its record (help_records.h) is
// kTopicTypeId and then what Store writes.
class CompiledTopic {
 public:
  // Takes the paragraph over and puts it after the last one. The source
  // reader keeps within kMaxParagraphs paragraphs and within what a stored
  // size can say (asserted), so that no wrong count is ever stored.
  void AppendParagraph(TextParagraph paragraph);
  // The paragraph that AppendSpareParagraph puts after the last one, for the
  // reader to fill in place (it holds whatever it held). Its text reuses the
  // memory of a paragraph that Clear took away, so that compiling topic
  // after topic into one CompiledTopic allocates only where a topic
  // outgrows the ones before it.
  TextParagraph& SpareParagraph();
  // Appends the spare paragraph, as AppendParagraph would.
  void AppendSpareParagraph();
  // Empties the topic (paragraphs, table and viewer state), keeping the
  // paragraphs' memory for the spare ones.
  void Clear();

  // Gives the table count entries, keeping the first ones that were there;
  // new entries are zero until AssignCrossRef fills them. The source reader
  // keeps count within 0 to kMaxCrossRefs (asserted).
  void SetCrossRefCount(std::int16_t count);
  // Copies the entry into slot index (1-based); an index outside the table
  // changes nothing.
  void AssignCrossRef(std::int16_t index, const CrossRefEntry& entry);

  std::span<const TextParagraph> Paragraphs() const {
    return std::span(paragraphs_).first(paragraphCount_);
  }
  std::int16_t CrossRefCount() const { return static_cast<std::int16_t>(crossRefs_.size()); }
  std::span<const CrossRefEntry> CrossRefTable() const { return crossRefs_; }
  // Entry index, 1-based, inside the table (asserted).
  const CrossRefEntry& CrossRef(std::int16_t index) const;

  ViewerState& State() { return viewerState_; }
  const ViewerState& State() const { return viewerState_; }

  // The fields after the type identifier. Each reference value goes
  // through `values`; with none, the values as they stand go out with the
  // table in one write.
  void Store(ObjectStream& stream, CrossRefHandler* values) const;
  // Reads what Store writes, as TopicRecord::Decode does (the one parse of
  // it), into a topic of its own.
  static std::unique_ptr<CompiledTopic> Load(ObjectStream& stream);

 private:
  void StoreCrossRefs(ObjectStream& stream, CrossRefHandler* values) const;

  // The first paragraphCount_ are the topic's; the others are spares.
  std::vector<TextParagraph> paragraphs_;
  std::size_t paragraphCount_ = 0;
  std::vector<CrossRefEntry> crossRefs_;
  ViewerState viewerState_;
};

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_COMPILED_TOPIC_H_
