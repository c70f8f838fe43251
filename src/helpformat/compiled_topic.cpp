// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/compiled_topic.h"

#include <algorithm>

#include "common/invariant.h"
#include "common/little_endian.h"
#include "helpformat/help_file_format.h"
#include "helpformat/topic_view.h"

namespace kolt {

TextParagraphView TopicParagraphs::operator[](std::size_t index) const {
  const char* record = records_.data() + starts_[index];
  std::uint16_t length = DecodeFixed16(reinterpret_cast<const unsigned char*>(record));
  return {record[2] == static_cast<char>(kWrappedFlag),
          std::string_view(record + kParagraphEntryHeadLength, length)};
}

void CompiledTopic::AppendParagraph(const TextParagraph& paragraph) {
  std::span<char> room = OpenParagraph(paragraph.TextBytes.size());
  std::copy(paragraph.TextBytes.begin(), paragraph.TextBytes.end(), room.begin());
  AppendOpenParagraph(paragraph.TextBytes.size(), paragraph.IsWrapped);
}

std::span<char> CompiledTopic::OpenParagraph(std::size_t capacity) {
  std::size_t needed = recordsUsed_ + kParagraphEntryHeadLength + capacity;
  if (needed > records_.size()) records_.resize(std::max(needed, 2 * records_.size()));
  return std::span(records_).subspan(recordsUsed_ + kParagraphEntryHeadLength, capacity);
}

void CompiledTopic::AppendOpenParagraph(std::size_t length, bool wrapped) {
  AssertInvariant(paragraphStarts_.size() < static_cast<std::size_t>(kMaxParagraphs),
                  "a topic holds at most 32767 paragraphs");
  AssertInvariant(length <= kMaxParagraphLength, "a paragraph holds at most 65535 text bytes");
  AssertInvariant(recordsUsed_ + kParagraphEntryHeadLength + length <= records_.size(),
                  "a paragraph fits the room opened for it");
  char* record = records_.data() + recordsUsed_;
  EncodeFixed16(reinterpret_cast<unsigned char*>(record), static_cast<std::uint16_t>(length));
  record[2] = static_cast<char>(wrapped ? kWrappedFlag : kUnwrappedFlag);
  paragraphStarts_.push_back(static_cast<std::uint32_t>(recordsUsed_));
  recordsUsed_ += kParagraphEntryHeadLength + length;
}

void CompiledTopic::Clear() {
  recordsUsed_ = 0;
  paragraphStarts_.clear();
  crossRefs_.clear();
  viewerState_ = ViewerState{};
}

void CompiledTopic::SetCrossRefCount(std::int16_t count) {
  AssertInvariant(count >= 0 && count <= kMaxCrossRefs,
                  "a topic holds 0 to 13107 cross-references");
  crossRefs_.resize(static_cast<std::size_t>(count));
}

void CompiledTopic::AssignCrossRef(std::int16_t index, const CrossRefEntry& entry) {
  if (index < 1 || index > CrossRefCount()) return;
  crossRefs_[static_cast<std::size_t>(index - 1)] = entry;
}

const CrossRefEntry& CompiledTopic::CrossRef(std::int16_t index) const {
  AssertInvariant(index >= 1 && index <= CrossRefCount(), "a cross-reference outside the table");
  return crossRefs_[static_cast<std::size_t>(index - 1)];
}

void CompiledTopic::Store(ObjectStream& stream, CrossRefHandler* values) const {
  stream.WriteI16(static_cast<std::int16_t>(paragraphStarts_.size()));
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
  if (stream.CanGrowBy(recordsUsed_)) {
    stream.Write(records_.data(), recordsUsed_);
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
  for (const CrossRefEntry& entry : crossRefs_) {
    values->WriteCrossRefValue(stream, entry.RefValue);
    unsigned char tail[kCrossRefEntryLength - kCrossRefValueLength];
    EncodeCrossRefTail(tail, entry);
    stream.Write(tail, sizeof tail);
  }
}

std::unique_ptr<CompiledTopic> CompiledTopic::Load(ObjectStream& stream) {
  TopicRecord record;
  record.Decode(stream);
  TopicView view = record.View();
  auto topic = std::make_unique<CompiledTopic>();
  topic->paragraphStarts_.reserve(view.Paragraphs.size());
  for (const ParagraphView& paragraph : view.Paragraphs) {
    std::span<char> room = topic->OpenParagraph(paragraph.Text.size());
    std::copy(paragraph.Text.begin(), paragraph.Text.end(), room.begin());
    topic->AppendOpenParagraph(paragraph.Text.size(), paragraph.IsWrapped);
  }
  topic->crossRefs_.assign(view.CrossRefs.begin(), view.CrossRefs.end());
  return topic;
}

}  // namespace kolt
