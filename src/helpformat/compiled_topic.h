// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_COMPILED_TOPIC_H_
#define KOLT_HELPFORMAT_COMPILED_TOPIC_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/invariant.h"
#include "common/little_endian.h"
#include "common/text_paragraph.h"
#include "helpformat/cross_ref_entry.h"
#include "helpformat/cross_ref_handler.h"
#include "helpformat/help_file_format.h"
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

// The paragraphs of a topic, in text order, as views into its memory: its
// records, each the text length (2 bytes), the flag (1 byte) and the text.
class TopicParagraphs {
 public:
  class Iterator {
   public:
    using value_type = TextParagraphView;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const char* record, std::size_t index) : record_(record), index_(index) {}
    TextParagraphView operator*() const {
      std::uint16_t length = DecodeFixed16(reinterpret_cast<const unsigned char*>(record_));
      return {record_[2] == static_cast<char>(kWrappedFlag),
              std::string_view(record_ + kParagraphEntryHeadLength, length)};
    }
    Iterator& operator++() {
      record_ += kParagraphEntryHeadLength + (**this).TextBytes.size();
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const char* record_ = nullptr;
    std::size_t index_ = 0;
  };

  TopicParagraphs(const char* records, std::size_t count) : records_(records), count_(count) {}
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // Walks from the first paragraph: for tests and the odd look.
  TextParagraphView operator[](std::size_t index) const;
  Iterator begin() const { return {records_, 0}; }
  Iterator end() const { return {nullptr, count_}; }

 private:
  const char* records_;
  std::size_t count_;
};

// One topic in memory: its paragraphs in text order and its table of
// cross-references, numbered from 1. Its record (help_records.h) is
// kTopicTypeId and then what Store writes.
class CompiledTopic {
 public:
  // Copies the paragraph after the last one. The source reader keeps within
  // kMaxParagraphs paragraphs and within what a stored size can say
  // (asserted), so that no wrong count is ever stored.
  void AppendParagraph(const TextParagraph& paragraph);
  // Room after the last paragraph for the text of one of at most `capacity`
  // bytes, for a reader to build it in place; AppendOpenParagraph then
  // appends its first `length` bytes. The room stays valid until the next
  // OpenParagraph or AppendParagraph. The topic's memory is kept by Clear, so
  // that compiling topic after topic into one CompiledTopic allocates only
  // where a topic outgrows the ones before it.
  std::span<char> OpenParagraph(std::size_t capacity) {
    std::size_t needed = recordsUsed_ + kParagraphEntryHeadLength + capacity;
    if (needed > recordsCapacity_) GrowRecords(needed);
    return {records_.get() + recordsUsed_ + kParagraphEntryHeadLength, capacity};
  }
  void AppendOpenParagraph(std::size_t length, bool wrapped) {
    AssertInvariant(paragraphCount_ < static_cast<std::size_t>(kMaxParagraphs),
                    "a topic holds at most 32767 paragraphs");
    AssertInvariant(length <= kMaxParagraphLength, "a paragraph holds at most 65535 text bytes");
    AssertInvariant(recordsUsed_ + kParagraphEntryHeadLength + length <= recordsCapacity_,
                    "a paragraph fits the room opened for it");
    char* record = records_.get() + recordsUsed_;
    EncodeFixed16(reinterpret_cast<unsigned char*>(record), static_cast<std::uint16_t>(length));
    record[2] = static_cast<char>(wrapped ? kWrappedFlag : kUnwrappedFlag);
    ++paragraphCount_;
    recordsUsed_ += kParagraphEntryHeadLength + length;
  }
  // Empties the topic (paragraphs, table and viewer state), keeping its
  // memory.
  void Clear();

  // Gives the table count entries, keeping the first ones that were there;
  // new entries are zero until AssignCrossRef fills them. The source reader
  // keeps count within 0 to kMaxCrossRefs (asserted).
  void SetCrossRefCount(std::int16_t count);
  // Copies the entry into slot index (1-based); an index outside the table
  // changes nothing.
  void AssignCrossRef(std::int16_t index, const CrossRefEntry& entry);

  TopicParagraphs Paragraphs() const { return {records_.get(), paragraphCount_}; }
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
  // Room for at least `needed` bytes of records, those there kept.
  void GrowRecords(std::size_t needed);
  void StoreParagraphs(ObjectStream& stream) const;
  void StoreCrossRefs(ObjectStream& stream, CrossRefHandler* values) const;

  // The paragraphs one after another as their records store them: each its
  // text length (2 bytes), its flag (1 byte) and its text, so that they go
  // out as they stand. The first recordsUsed_ of its recordsCapacity_ bytes
  // are the topic's.
  std::unique_ptr<char[]> records_;
  std::size_t recordsCapacity_ = 0;
  std::size_t recordsUsed_ = 0;
  std::size_t paragraphCount_ = 0;
  std::vector<CrossRefEntry> crossRefs_;
  ViewerState viewerState_;
};

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_COMPILED_TOPIC_H_
