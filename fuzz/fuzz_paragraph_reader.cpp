// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The paragraph reader on arbitrary source bytes, driven topic by topic the
// way the compiler drives it: every paragraph and every mark it hands out
// must describe the text it made.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz_check.h"
#include "message_log.h"
#include "platform/memory_file_system.h"
#include "report/messages.h"
#include "source/line_ends.h"
#include "source/line_reader.h"
#include "source/paragraph_reader.h"
#include "stream/named_file_stream.h"

namespace kolt::fuzzing {
namespace {

// Reads the source topic by topic through one stream, line reader and paragraph reader, until the
// stream's status changes or a FatalExit ends the reading. Each paragraph is checked as it comes,
// together with the marks it added and the running offset, and afterwards the message log must
// agree with how the reading ended. This value is the most that the int16_t offset can hold.
constexpr std::int64_t kLargestOffset = 32767;

bool IsParagraphError(MessageKind kind) {
  return kind == MessageKind::kTopicTooLarge || kind == MessageKind::kUnterminatedReference;
}

// The marks a paragraph added lie inside it, with no blank in what they show.
void RequireMarksInside(const TextParagraph& paragraph, const PendingCrossRefList& marks,
                        std::size_t first, std::int64_t textBefore) {
  // Marks before first came with earlier paragraphs, and their offsets point into text that this
  // paragraph does not hold.
  for (std::size_t i = first; i < marks.size(); ++i) {
    const PendingCrossRef mark = marks[i];
    // Offsets count from 1 at the start of the topic's text: with 40 bytes before this paragraph,
    // a mark at offset 45 starts at byte 4 of it.
    std::int64_t start = mark.Offset - 1 - textBefore;
    Require(start >= 0 && start + mark.Length <= paragraph.TextLength(),
            "a mark's shown text lies in its paragraph");
    std::string_view shown(paragraph.TextBytes.data() + start, mark.Length);
    Require(shown.find(' ') == std::string_view::npos, "shown text keeps no blank");
  }
}

void RequireSoundParagraph(const TextParagraph& paragraph) {
  Require(paragraph.TextLength() >= 1, "a paragraph has at least one line");
  Require(paragraph.TextBytes.size() <= ParagraphReader::kBufferSize,
          "a paragraph holds at most 4096 bytes");
  // The terminator is part of the stored bytes, a blank after a wrapped paragraph and a carriage
  // return after an unwrapped one.
  char terminator = paragraph.IsWrapped ? ' ' : '\r';
  Require(paragraph.TextBytes.back() == terminator, "a paragraph ends with its terminator");
}

void ReadTopic(LineReader& lines, ParagraphReader& reader) {
  lines.SkipEmptyLines();
  lines.ReadSourceLine();  // the header line, as the compiler consumes it
  // The marks and the offset start afresh for each topic, while the readers carry on from where
  // the last topic ended.
  PendingCrossRefList pending;
  std::int16_t topicTextOffset = 0;
  std::int64_t text = 0;
  while (std::optional<TextParagraph> paragraph =
             reader.ReadNextParagraph(pending, topicTextOffset)) {
    std::size_t marksBefore = pending.size();
    RequireSoundParagraph(*paragraph);
    RequireMarksInside(*paragraph, pending, marksBefore, text);
    text += paragraph->TextLength();
    // The offset stops at its limit while text counts on: after 32000 bytes, a paragraph of 1000
    // makes text 33000 and the offset 32767.
    Require(topicTextOffset == std::min(text, kLargestOffset),
            "the topic's offset counts its text");
  }
  lines.SkipEmptyLines();
}

// Returns whether the reading ended on an error.
bool ReadAllTopics(MemoryFileSystem& files, Messages& messages) {
  try {
    NamedFileStream source(messages, files, "SOURCE.TXT", "SOURCE.TXT", ModeOpenRead, 1024);
    LineReader lines(source, ExamineSource(source, files));
    ParagraphReader reader(lines, messages);
    messages.SetLineCountSource(lines.SourceLineCountSource());
    while (source.Status() == StreamOk) ReadTopic(lines, reader);
    // The line count source belongs to lines, which ends with this block, while messages lives on
    // in the caller.
    messages.SetLineCountSource(nullptr);
    return false;
  } catch (const FatalExit& exit) {
    // Unwinding has already destroyed lines here, so the pointer is cleared before messages can
    // use it again.
    messages.SetLineCountSource(nullptr);
    Require(exit.ExitCode == 1, "a paragraph error ends with exit code 1");
    return true;
  }
}

void FuzzParagraphs(std::string_view source) {
  MemoryFileSystem files;
  files.Put("SOURCE.TXT", source);
  MessageLog log;
  Messages messages(log);
  bool failed = ReadAllTopics(files, messages);
  Require(log.Writes().size() == (failed ? 1u : 0u), "only a failed paragraph prints, and once");
  if (failed) Require(IsParagraphError(log.Kinds().front()), "the message is a paragraph error");
  // The stream lives inside ReadAllTopics, so it is gone by now whether the reading finished or
  // threw.
  Require(files.OpenCount() == 0, "the source is given back");
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolt::fuzzing::FuzzParagraphs(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
