// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/compiled_topic.h"

#include "common/invariant.h"
#include "helpformat/help_file_damage.h"
#include "helpformat/help_file_format.h"

namespace kolt {
namespace {

std::vector<TextParagraph> LoadParagraphs(ObjectStream& stream, std::int16_t count,
                                          StoredBytesGuard& guard) {
  auto entries = static_cast<std::size_t>(count);
  guard.Require(entries * kParagraphEntryHeadLength, kTopicPastEnd);
  std::vector<TextParagraph> paragraphs;
  paragraphs.reserve(entries);
  while (paragraphs.size() < entries && stream.Status() == StreamOk) {
    std::uint16_t length = stream.ReadU16();
    TextParagraph paragraph;
    paragraph.IsWrapped = stream.ReadU8() != kUnwrappedFlag;
    guard.Require(length, kTopicPastEnd);
    paragraph.TextBytes.resize(length);
    stream.Read(paragraph.TextBytes.data(), length);
    paragraphs.push_back(std::move(paragraph));
  }
  return paragraphs;
}

std::vector<CrossRefEntry> LoadCrossRefs(ObjectStream& stream, std::int16_t count,
                                         StoredBytesGuard& guard) {
  std::size_t tableLength = static_cast<std::size_t>(count) * kCrossRefEntryLength;
  guard.Require(tableLength, kTopicPastEnd);
  std::vector<unsigned char> table(tableLength);
  stream.Read(table.data(), table.size());
  std::vector<CrossRefEntry> entries(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i] = DecodeCrossRefEntry(table.data() + i * kCrossRefEntryLength);
  }
  return entries;
}

}  // namespace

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
  auto topic = std::make_unique<CompiledTopic>();
  StoredBytesGuard guard(stream);
  std::int16_t paragraphCount = stream.ReadI16();
  if (paragraphCount < 0) throw DamagedHelpFile("a topic's paragraph count is out of range.");
  topic->paragraphs_ = LoadParagraphs(stream, paragraphCount, guard);
  topic->paragraphCount_ = topic->paragraphs_.size();
  if (stream.Status() != StreamOk) return topic;
  std::int16_t crossRefCount = stream.ReadI16();
  if (crossRefCount < 0 || crossRefCount > kMaxCrossRefs) {
    throw DamagedHelpFile("a topic's cross-reference count is out of range.");
  }
  topic->crossRefs_ = LoadCrossRefs(stream, crossRefCount, guard);
  return topic;
}

}  // namespace kolt
