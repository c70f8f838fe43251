// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/compiled_topic.h"

#include <algorithm>
#include <cstring>

#include "common/invariant.h"
#include "common/little_endian.h"
#include "helpformat/help_file_format.h"
#include "helpformat/topic_view.h"

namespace kolt {

// Paragraph records vary in length, so there is no direct jump to one: reaching index i takes i
// iterator steps from the first. A loop over all paragraphs should use the iterator, since
// indexing each one makes the work quadratic.
TextParagraphView TopicParagraphs::operator[](std::size_t index) const {
  AssertInvariant(index < count_, "a paragraph outside the topic");
  Iterator at = begin();
  for (std::size_t i = 0; i < index; ++i) ++at;
  return *at;
}

void CompiledTopic::AppendParagraph(const TextParagraph& paragraph) {
  std::span<char> room = OpenParagraph(paragraph.TextBytes.size());
  std::copy(paragraph.TextBytes.begin(), paragraph.TextBytes.end(), room.begin());
  AppendOpenParagraph(paragraph.TextBytes.size(), paragraph.IsWrapped);
}

// At least doubles the buffer, so a run of small appends seldom reallocates: from a capacity of
// 100, a need of 120 gives 200, while a need of 500 gives 500. Only the first recordsUsed_ bytes
// move across, and any pointer or span into the old buffer dangles afterwards.
void CompiledTopic::GrowRecords(std::size_t needed) {
  std::size_t capacity = std::max(needed, 2 * recordsCapacity_);
  auto grown = std::make_unique_for_overwrite<char[]>(capacity);
  // memcpy may not be given a null source even for zero bytes, so an empty topic skips the copy.
  if (recordsUsed_ > 0) std::memcpy(grown.get(), records_.get(), recordsUsed_);
  records_ = std::move(grown);
  recordsCapacity_ = capacity;
}

// Keeps records_ and its capacity, so a topic that is filled again reuses the memory.
void CompiledTopic::Clear() {
  recordsUsed_ = 0;
  paragraphCount_ = 0;
  crossRefs_.clear();
  viewerState_ = ViewerState{};
}

void CompiledTopic::SetCrossRefCount(std::int16_t count) {
  AssertInvariant(count >= 0 && count <= kMaxCrossRefs,
                  "a topic holds 0 to 13107 cross-references");
  crossRefs_.resize(static_cast<std::size_t>(count));
}

// Indexes count from 1: in a table of 3, index 3 fills slot 2, while 0 and 4 are silently ignored.
// CrossRef, by contrast, asserts on the same range. SetCrossRefCount has to size the table first.
void CompiledTopic::AssignCrossRef(std::int16_t index, const CrossRefEntry& entry) {
  if (index < 1 || index > CrossRefCount()) return;
  crossRefs_[static_cast<std::size_t>(index - 1)] = entry;
}

const CrossRefEntry& CompiledTopic::CrossRef(std::int16_t index) const {
  AssertInvariant(index >= 1 && index <= CrossRefCount(), "a cross-reference outside the table");
  return crossRefs_[static_cast<std::size_t>(index - 1)];
}

void CompiledTopic::Store(ObjectStream& stream, CrossRefHandler* values) const {
  stream.WriteI16(static_cast<std::int16_t>(paragraphCount_));
  StoreParagraphs(stream);
  stream.WriteI16(CrossRefCount());
  StoreCrossRefs(stream, values);
}

// Each paragraph's size, flag and text, in that order. They go out in one
// write where that is the same as a write for each field: a write is
// written out in the same pieces however it is cut, unless it would carry
// the file past its largest position, which fails the write whole before
// any of its bytes.
void CompiledTopic::StoreParagraphs(ObjectStream& stream) const {
  // records_ already holds the paragraphs in their stored form, so nothing needs encoding here.
  if (stream.CanGrowBy(recordsUsed_)) {
    stream.Write(records_.get(), recordsUsed_);
    return;
  }
  for (TextParagraphView paragraph : Paragraphs()) {
    stream.WriteU16(paragraph.TextLength());
    stream.WriteU8(paragraph.IsWrapped ? kWrappedFlag : kUnwrappedFlag);
    stream.Write(paragraph.TextBytes.data(), paragraph.TextBytes.size());
  }
}

void CompiledTopic::StoreCrossRefs(ObjectStream& stream, CrossRefHandler* values) const {
  if (values == nullptr) {
    std::vector<unsigned char> table(crossRefs_.size() * kCrossRefEntryLength);
    for (std::size_t i = 0; i < crossRefs_.size(); ++i) {
      EncodeCrossRefEntry(table.data() + i * kCrossRefEntryLength, crossRefs_[i]);
    }
    stream.Write(table.data(), table.size());
    return;
  }
  // The handler writes the value part itself and only the rest is encoded here, so an entry keeps
  // its table length only if the handler writes exactly kCrossRefValueLength bytes.
  for (const CrossRefEntry& entry : crossRefs_) {
    values->WriteCrossRefValue(stream, entry.RefValue);
    unsigned char tail[kCrossRefEntryLength - kCrossRefValueLength];
    EncodeCrossRefTail(tail, entry);
    stream.Write(tail, sizeof tail);
  }
}

// The view borrows from record, which dies on return, so paragraph text and cross-references are
// both copied into the topic.
std::unique_ptr<CompiledTopic> CompiledTopic::Load(ObjectStream& stream) {
  TopicRecord record;
  record.Decode(stream);
  TopicView view = record.View();
  auto topic = std::make_unique<CompiledTopic>();
  for (const ParagraphView& paragraph : view.Paragraphs) {
    std::span<char> room = topic->OpenParagraph(paragraph.Text.size());
    std::copy(paragraph.Text.begin(), paragraph.Text.end(), room.begin());
    topic->AppendOpenParagraph(paragraph.Text.size(), paragraph.IsWrapped);
  }
  topic->crossRefs_.assign(view.CrossRefs.begin(), view.CrossRefs.end());
  return topic;
}

}  // namespace kolt
