// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/paragraph_reader.h"

#include <algorithm>
#include <limits>

namespace kolt {
namespace {

// Builds a topic's paragraphs from the lines of the line reader. Both public readers go through
// ReadParagraphText, which sets the destination and the used count that the append methods share,
// and pushes back the line that stops it. The next call starts from that line, so an empty line
// between two paragraphs becomes the opening CR of the second.
constexpr char kBlank = ' ';
constexpr char kCarriageReturn = 13;

ParagraphWrapping WrappingOf(std::string_view firstLine) {
  return firstLine.front() == kBlank ? ParagraphWrapping::Unwrapped : ParagraphWrapping::Wrapped;
}

// Adds in 32 bits, so the sum cannot wrap negative before it is capped: 32000 + 1000 gives 32767.
std::int16_t AddSaturated(std::int16_t sum, std::size_t length) {
  constexpr std::int32_t kLargest = std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(std::min(sum + static_cast<std::int32_t>(length), kLargest));
}

}  // namespace

std::optional<TextParagraph> ParagraphReader::ReadNextParagraph(PendingCrossRefList& pending,
                                                                std::int16_t& topicTextOffset) {
  bool wrapped = false;
  if (!ReadParagraphText(paragraphBuffer_, pending, topicTextOffset, wrapped)) return std::nullopt;
  return TextParagraph{wrapped, std::string(paragraphBuffer_.data(),
                                            static_cast<std::size_t>(paragraphBufferUsed_))};
}

bool ParagraphReader::ReadParagraphText(std::span<char> text, PendingCrossRefList& pending,
                                        std::int16_t& topicTextOffset, bool& wrapped) {
  paragraphText_ = text.data();
  paragraphBufferUsed_ = 0;
  ParagraphWrapping wrapping = ParagraphWrapping::Undecided;
  std::string_view line = lines_.NextSourceLine();
  while (line.empty()) {
    // Each leading empty line is kept as a lone CR and counts towards the offsets of later marks.
    // If no text line follows, these bytes are dropped and the topic's offset stays unchanged.
    AppendToParagraphBuffer(line, false);
    line = lines_.NextSourceLine();
  }
  // With the wrapping undecided, indentation cannot end the paragraph here; a "." line or the end
  // marker can.
  if (EndsParagraph(line, wrapping)) {
    lines_.PushBackLine(line);
    return false;
  }
  wrapping = WrappingOf(line);
  if (observer_ != nullptr) observer_->ParagraphStarted();
  wrapped = wrapping == ParagraphWrapping::Wrapped;
  while (!EndsParagraph(line, wrapping)) {
    if (observer_ != nullptr) observer_->LineTaken();
    AppendTextLine(line, std::int32_t{topicTextOffset}, pending, wrapped);
    line = lines_.NextSourceLine();
  }
  lines_.PushBackLine(line);
  topicTextOffset = AddSaturated(topicTextOffset, static_cast<std::size_t>(paragraphBufferUsed_));
  return true;
}

// Most lines hold no mark: they go to the buffer as they stand, without a
// copy to cut the marks from.
void ParagraphReader::AppendTextLine(std::string_view line, std::int32_t topicTextOffset,
                                     PendingCrossRefList& pending, bool wrapped) {
  if (lines_.HoldsNoBrace(line) || line.find('{') == std::string_view::npos) {
    AppendToParagraphBuffer(line, wrapped);
    return;
  }
  AppendMarkedLine(line, topicTextOffset, pending, wrapped);
}

void ParagraphReader::AppendMarkedLine(std::string_view line, std::int32_t topicTextOffset,
                                       PendingCrossRefList& pending, bool wrapped) {
  ShortString cut(line);
  // The topic's offset grows once the paragraph is complete, so the bytes already in the buffer
  // are added here. With 100 bytes in earlier paragraphs and 21 in this one, a mark opening the
  // line gets offset 122.
  CutCrossRefMarks(cut, topicTextOffset + paragraphBufferUsed_, pending, messages_, observer_);
  AppendToParagraphBuffer(cut, wrapped);
}

void ParagraphReader::AppendToParagraphBuffer(std::string_view line, bool wrapped) {
  auto used = static_cast<std::size_t>(paragraphBufferUsed_);
  // One byte is kept for the terminator: after 4000 bytes a line of 95 still fits, one of 96 does
  // not. The copy below relies on the error ending the run.
  if (line.size() + used > kBufferSize - 1) {
    if (observer_ != nullptr) observer_->Failing(FailureCause::kLine, 0);
    messages_.ReportError(MessageKind::kTopicTooLarge);
  }
  std::copy(line.begin(), line.end(), paragraphText_ + used);
  paragraphText_[used + line.size()] = wrapped ? kBlank : kCarriageReturn;
  paragraphBufferUsed_ = static_cast<std::int16_t>(used + line.size() + 1);
}

void ParagraphReader::ReadTopicParagraphs(PendingCrossRefList& pending, CompiledTopic& topic) {
  std::int16_t topicTextOffset = 0;
  std::int16_t paragraphCount = 0;
  bool wrapped = false;
  while (ReadParagraphText(topic.OpenParagraph(kBufferSize), pending, topicTextOffset, wrapped)) {
    // Tested before the increment, so the 16-bit count cannot overflow.
    if (paragraphCount == kMaxParagraphs) {
      if (observer_ != nullptr) observer_->Failing(FailureCause::kParagraph, 0);
      messages_.ReportError(MessageKind::kTopicTooLarge);
    }
    topic.AppendOpenParagraph(static_cast<std::size_t>(paragraphBufferUsed_), wrapped);
    ++paragraphCount;
  }
}

}  // namespace kolt
