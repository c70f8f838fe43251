// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/topic_view.h"

#include "common/little_endian.h"
#include "helpformat/help_file_damage.h"
#include "helpformat/help_file_format.h"

namespace kolt {

// Turns a topic, taken from memory or read from a stream, into one joined text, paragraph views
// into that text and a table of cross-references. The views hold only pointers and lengths into
// text_, so the constructors, assignments and Decode finish the text first and then call
// AimParagraphs, which rebuilds the pointers from the lengths.
TopicRecord::TopicRecord(const CompiledTopic& topic) {
  for (TextParagraphView paragraph : topic.Paragraphs()) {
    text_ += paragraph.TextBytes;
    paragraphs_.push_back({paragraph.IsWrapped, paragraph.TextBytes});
  }
  crossRefs_.assign(topic.CrossRefTable().begin(), topic.CrossRefTable().end());
  AimParagraphs();
}

TopicRecord& TopicRecord::operator=(const TopicRecord& other) {
  if (this == &other) return *this;
  text_ = other.text_;
  // The copied views still point into the other record's text until AimParagraphs runs.
  paragraphs_ = other.paragraphs_;
  crossRefs_ = other.crossRefs_;
  AimParagraphs();
  return *this;
}

// A string's move may keep short text inside the object, which would leave
// the views pointing at the old one.
TopicRecord::TopicRecord(TopicRecord&& other) noexcept
    : text_(std::move(other.text_)),
      paragraphs_(std::move(other.paragraphs_)),
      crossRefs_(std::move(other.crossRefs_)) {
  AimParagraphs();
}

TopicRecord& TopicRecord::operator=(TopicRecord&& other) noexcept {
  text_ = std::move(other.text_);
  paragraphs_ = std::move(other.paragraphs_);
  crossRefs_ = std::move(other.crossRefs_);
  AimParagraphs();
  return *this;
}

void TopicRecord::Clear() {
  text_.clear();
  paragraphs_.clear();
  crossRefs_.clear();
}

// Relies on the paragraphs covering text_ in order and without gaps: lengths 3 and 4 give views at
// offsets 0 and 3. The old pointers are not read, so they may already be stale.
void TopicRecord::AimParagraphs() {
  std::size_t at = 0;
  for (ParagraphView& paragraph : paragraphs_) {
    paragraph.Text = std::string_view(text_.data() + at, paragraph.Text.size());
    at += paragraph.Text.size();
  }
}

void TopicRecord::Decode(ObjectStream& stream) {
  Clear();
  StoredBytesGuard guard(stream);
  std::int16_t paragraphCount = stream.ReadI16();
  if (paragraphCount < 0) throw DamagedHelpFile("a topic's paragraph count is out of range.");
  auto entries = static_cast<std::size_t>(paragraphCount);
  // Checked before the reserve, so that a damaged count fails here and not by asking for needless
  // memory.
  guard.Require(entries * kParagraphEntryHeadLength, kTopicPastEnd);
  paragraphs_.reserve(entries);
  std::int64_t room = guard.Room();
  while (paragraphs_.size() < entries && stream.Status() == StreamOk) {
    // Most paragraphs lie whole among the bytes already read: taken from
    // there, with the checks the reads below make.
    std::span<const std::byte> unread = stream.UnreadBuffered();
    if (unread.size() >= kParagraphEntryHeadLength) {
      const auto* head = reinterpret_cast<const unsigned char*>(unread.data());
      // A stored length of 100 makes whole 100 plus the head's bytes. If fewer are buffered, or
      // room is smaller, the single reads below take over, and their Require deals with a block
      // that is too long.
      std::size_t whole = kParagraphEntryHeadLength + DecodeFixed16(head);
      if (whole <= unread.size() && static_cast<std::int64_t>(whole) <= room) {
        std::size_t at = text_.size();
        std::size_t length = whole - kParagraphEntryHeadLength;
        text_.append(reinterpret_cast<const char*>(head + kParagraphEntryHeadLength), length);
        stream.ConsumeBuffered(whole);
        room -= static_cast<std::int64_t>(whole);
        paragraphs_.push_back(
            {head[2] != kUnwrappedFlag, std::string_view(text_.data() + at, length)});
        continue;
      }
    }
    std::uint16_t length = stream.ReadU16();
    bool wrapped = stream.ReadU8() != kUnwrappedFlag;
    guard.Require(length, kTopicPastEnd);
    std::size_t at = text_.size();
    text_.resize(at + length);
    stream.Read(text_.data() + at, length);
    // Aimed again once all are read: the text may move meanwhile.
    paragraphs_.push_back({wrapped, std::string_view(text_.data() + at, length)});
    // The buffered path counts room down by itself; after single reads it is taken from the guard
    // again.
    room = guard.Room();
  }
  AimParagraphs();
  // The views are aimed before this return too, so the paragraphs read so far stay usable. The
  // last may be incomplete, and there are no cross-references.
  if (stream.Status() != StreamOk) return;
  std::int16_t crossRefCount = stream.ReadI16();
  // Must precede the cast below: a negative count would turn into a huge size.
  if (crossRefCount < 0 || crossRefCount > kMaxCrossRefs) {
    throw DamagedHelpFile("a topic's cross-reference count is out of range.");
  }
  std::size_t tableLength = static_cast<std::size_t>(crossRefCount) * kCrossRefEntryLength;
  guard.Require(tableLength, kTopicPastEnd);
  table_.resize(tableLength);
  stream.Read(table_.data(), tableLength);
  crossRefs_.resize(static_cast<std::size_t>(crossRefCount));
  for (std::size_t i = 0; i < crossRefs_.size(); ++i) {
    crossRefs_[i] = DecodeCrossRefEntry(table_.data() + i * kCrossRefEntryLength);
  }
}

std::vector<ParagraphView> ParagraphViews(std::span<const TextParagraph> paragraphs) {
  std::vector<ParagraphView> views;
  views.reserve(paragraphs.size());
  for (const TextParagraph& paragraph : paragraphs) {
    views.push_back({paragraph.IsWrapped, paragraph.TextBytes});
  }
  return views;
}

}  // namespace kolt
