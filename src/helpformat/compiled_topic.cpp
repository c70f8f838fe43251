// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/compiled_topic.h"

#include "common/invariant.h"
#include "helpformat/help_file_format.h"
#include "helpformat/topic_view.h"

namespace kolt {

void CompiledTopic::AppendParagraph(TextParagraph paragraph) {
  SpareParagraph() = std::move(paragraph);
  AppendSpareParagraph();
}

TextParagraph& CompiledTopic::SpareParagraph() {
  if (paragraphCount_ == paragraphs_.size()) paragraphs_.emplace_back();
  return paragraphs_[paragraphCount_];
}

void CompiledTopic::AppendSpareParagraph() {
  AssertInvariant(paragraphCount_ < static_cast<std::size_t>(kMaxParagraphs) &&
                      paragraphCount_ < paragraphs_.size(),
                  "a topic holds at most 32767 paragraphs");
  AssertInvariant(paragraphs_[paragraphCount_].TextBytes.size() <= kMaxParagraphLength,
                  "a paragraph holds at most 65535 text bytes");
  ++paragraphCount_;
}

void CompiledTopic::Clear() {
  paragraphCount_ = 0;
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
  stream.WriteI16(static_cast<std::int16_t>(paragraphCount_));
  for (const TextParagraph& paragraph : Paragraphs()) {
    stream.WriteU16(paragraph.TextLength());
    stream.WriteU8(paragraph.IsWrapped ? kWrappedFlag : kUnwrappedFlag);
    stream.Write(paragraph.TextBytes.data(), paragraph.TextBytes.size());
  }
  stream.WriteI16(CrossRefCount());
  StoreCrossRefs(stream, values);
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
  topic->paragraphs_.reserve(view.Paragraphs.size());
  for (const ParagraphView& paragraph : view.Paragraphs) {
    topic->paragraphs_.push_back(TextParagraph{paragraph.IsWrapped, std::string(paragraph.Text)});
  }
  topic->paragraphCount_ = topic->paragraphs_.size();
  topic->crossRefs_.assign(view.CrossRefs.begin(), view.CrossRefs.end());
  return topic;
}

}  // namespace kolt
