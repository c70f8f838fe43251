// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_PARAGRAPH_READER_H_
#define KOLT_SOURCE_PARAGRAPH_READER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/text_paragraph.h"
#include "helpformat/compiled_topic.h"
#include "report/messages.h"
#include "source/cross_ref_marks.h"
#include "source/line_reader.h"
#include "source/source_observer.h"

namespace kolt {

enum class ParagraphWrapping {
  Undecided,  // no line of the paragraph read yet
  Wrapped,    // first line not indented: lines joined by blanks
  Unwrapped,  // first line indented by a blank: every line ends with CR
};

// Whether the line ends the paragraph being read: an empty line, a line that
// starts with ".", the end of the source, or a change of indentation.
inline bool EndsParagraph(std::string_view line, ParagraphWrapping wrapping) {
  if (line.empty() || line.front() == '.' || line == EndMarker) return true;
  bool indented = line.front() == ' ';
  return (indented && wrapping == ParagraphWrapping::Wrapped) ||
         (!indented && wrapping == ParagraphWrapping::Unwrapped);
}

// Reads a topic's text one paragraph at a time, cutting out its
// cross-reference marks.
class ParagraphReader {
 public:
  // Text bytes of one paragraph, terminators included.
  static constexpr std::size_t kBufferSize = 4096;

  ParagraphReader(LineReader& lines, Messages& messages) : lines_(lines), messages_(messages) {}

  // Tells the observer (none: nobody) where paragraphs and marks begin and
  // where errors arise.
  void SetObserver(SourceObserver* observer) { observer_ = observer; }

  // The next paragraph of the topic, its marks appended to `pending`, and
  // its length added to `topicTextOffset` (the topic's text bytes so far; a
  // sum beyond 32767 stays at 32767, so that a later mark is refused rather
  // than given a wrong offset). None when the topic has no further
  // paragraph: the line that ends it is pushed back.
  std::optional<TextParagraph> ReadNextParagraph(PendingCrossRefList& pending,
                                                 std::int16_t& topicTextOffset);
  // The whole text of a topic: every paragraph up to the next header line or
  // the end of the source, each appended to `topic` (built in place in its
  // memory), its marks appended to `pending`. A topic holds at most 32767
  // paragraphs: reading one more ends the run with "Topic too large.".
  void ReadTopicParagraphs(PendingCrossRefList& pending, CompiledTopic& topic);

 private:
  // The next paragraph's text into `text` (room for kBufferSize bytes),
  // its length into paragraphBufferUsed_ and its layout into `wrapped`;
  // false when the topic has no further paragraph.
  bool ReadParagraphText(std::span<char> text, PendingCrossRefList& pending,
                         std::int16_t& topicTextOffset, bool& wrapped);
  // Cuts the marks out of one line of the paragraph and appends it.
  void AppendTextLine(std::string_view line, std::int32_t topicTextOffset,
                      PendingCrossRefList& pending, bool wrapped);
  // AppendTextLine of a line that may hold a mark; kept out of the common
  // path, which would otherwise make room for its copy of the line on every
  // call.
  [[gnu::noinline]] void AppendMarkedLine(std::string_view line, std::int32_t topicTextOffset,
                                          PendingCrossRefList& pending, bool wrapped);
  // A paragraph that would pass 4096 bytes ends the run with "Topic too large.".
  void AppendToParagraphBuffer(std::string_view line, bool wrapped);

  LineReader& lines_;
  Messages& messages_;
  SourceObserver* observer_ = nullptr;
  // Where the paragraph being read is built: paragraphBuffer_, or the room
  // that the topic opened for it.
  char* paragraphText_ = nullptr;
  std::array<char, kBufferSize> paragraphBuffer_{};
  std::int16_t paragraphBufferUsed_ = 0;
};

}  // namespace kolt

#endif  // KOLT_SOURCE_PARAGRAPH_READER_H_
