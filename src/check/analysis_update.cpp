// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/analysis_update.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "check/analysis_splice.h"
#include "source/paragraph_reader.h"

namespace kolt::check {
namespace {

// Well inside the 253 bytes that kolt reads of a line, before and after.
constexpr std::int32_t kLongestLineUpdated = 200;

// Bytes that kolt reads as plain text wherever they stand in a line's
// text: no line end, no control character, no brace that could begin,
// end or double a mark, and no byte of a character beyond ASCII (which
// could make the source mixed or wide).
bool IsPlainText(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return c >= 0x20 && c < 0x7F && c != '{' && c != '}'; });
}

bool IsBrace(char c) {
  return c == '{' || c == '}';
}

// The edit in the terms of the text before it and the line it is on.
struct EditPlace {
  std::int32_t Begin;
  std::int32_t End;    // after the bytes removed
  std::int32_t Delta;  // what the bytes after it move by
  std::size_t Line;    // 0-based, in LineStarts
  std::int32_t LineStart;
};

bool SpanOnLine(const SourceSpan& span, std::int32_t line) {
  return span.Begin.Line <= line && line <= span.End.Line;
}

// Whether a diagnostic says anything about the line (1-based), or is one of
// kolt's errors inside the topic, whose place in kolt's loop an edit there
// could change.
bool Concerns(const Diagnostic& diagnostic, std::int32_t line, std::int32_t topicBegin,
              std::int32_t topicEnd) {
  if (SpanOnLine(diagnostic.Span, line)) return true;
  if (diagnostic.Level == Severity::kError && diagnostic.Span.End.Offset >= topicBegin &&
      diagnostic.Span.Begin.Offset <= topicEnd) {
    return true;
  }
  if (diagnostic.Id == "wide-encoding") return true;
  return std::any_of(diagnostic.Notes.begin(), diagnostic.Notes.end(),
                     [line](const RelatedNote& note) { return SpanOnLine(note.Span, line); }) ||
         std::any_of(diagnostic.Suggestions.begin(), diagnostic.Suggestions.end(),
                     [line](const Suggestion& fix) { return SpanOnLine(fix.Span, line); });
}

// The topic that holds the offset: the last one that starts at or before it.
std::optional<std::size_t> TopicAt(const SourceOutline& outline, std::int32_t offset) {
  auto after = std::upper_bound(outline.Topics.begin(), outline.Topics.end(), offset,
                                [](std::int32_t at, const OutlineTopic& topic) {
                                  return topic.Header && at < topic.Header->Begin.Offset;
                                });
  if (after == outline.Topics.begin()) return std::nullopt;
  return static_cast<std::size_t>(after - outline.Topics.begin() - 1);
}

// Whether the edit meets every condition under which kolt reads the text
// after it as it read the text before, bytes moved aside.
bool CanUpdate(const SourceAnalysis& analysis, std::string_view after, const SourceEdit& edit,
               const EditPlace& place) {
  auto inserted = after.substr(static_cast<std::size_t>(edit.Begin),
                               static_cast<std::size_t>(edit.InsertedLength));
  if (!IsPlainText(edit.Removed) || !IsPlainText(inserted)) return false;
  const std::vector<std::int32_t>& starts = analysis.LineStarts;
  // The source's last line has readings of its own (kolt may drop it).
  if (place.Line + 1 >= starts.size()) return false;
  std::int32_t nextStart = starts[place.Line + 1] + place.Delta;
  std::int32_t lineEnd = nextStart;
  while (lineEnd > place.LineStart && (after[static_cast<std::size_t>(lineEnd - 1)] == '\n' ||
                                       after[static_cast<std::size_t>(lineEnd - 1)] == '\r')) {
    --lineEnd;
  }
  std::int32_t newEnd = place.Begin + edit.InsertedLength;
  if (newEnd > lineEnd) return false;
  if (lineEnd - place.LineStart >= kLongestLineUpdated ||
      lineEnd - place.Delta - place.LineStart >= kLongestLineUpdated) {
    return false;
  }
  // The line's first character that is no blank stands before the edit, so
  // that the line stays indented or not, not empty, no comment and no
  // header, as it was.
  std::int32_t first = place.LineStart;
  while (first < place.Begin && after[static_cast<std::size_t>(first)] == ' ') ++first;
  if (first >= place.Begin) return false;
  char lead = after[static_cast<std::size_t>(first)];
  if (lead == '.' || lead == ';') return false;
  // Nothing but text before the edit: not a brace, so that none meets
  // another, and not the first byte of a CR LF, which the edit would part.
  char before = after[static_cast<std::size_t>(place.Begin - 1)];
  if (IsBrace(before) || before == '\r' || before == '\n') return false;
  if (newEnd < lineEnd && IsBrace(after[static_cast<std::size_t>(newEnd)])) return false;

  std::optional<std::size_t> topicIndex = TopicAt(analysis.Outline, place.Begin);
  if (!topicIndex || *topicIndex + 1 >= analysis.Outline.Topics.size()) return false;
  const OutlineTopic& topic = analysis.Outline.Topics[*topicIndex];
  if (!topic.Header || place.LineStart <= topic.Header->End.Offset) return false;
  std::int32_t topicBegin = topic.Header->Begin.Offset;
  if (topic.End.Offset - topicBegin + std::max(place.Delta, 0) >=
      static_cast<std::int32_t>(ParagraphReader::kBufferSize) - 1) {
    return false;
  }
  for (const OutlineMark& mark : topic.Marks) {
    if (mark.Whole.Begin.Offset <= place.End && place.Begin <= mark.Whole.End.Offset) return false;
  }
  auto line = static_cast<std::int32_t>(place.Line) + 1;
  return std::none_of(analysis.Diagnostics.begin(), analysis.Diagnostics.end(),
                      [&](const Diagnostic& diagnostic) {
                        return Concerns(diagnostic, line, topicBegin, topic.End.Offset);
                      });
}

// Moves every place at or after the end of the bytes removed; those on the
// edited line also change column.
class Mover {
 public:
  explicit Mover(const EditPlace& place)
      : end_(place.End), delta_(place.Delta), line_(static_cast<std::int32_t>(place.Line) + 1) {}

  void operator()(SourcePosition& position) const {
    if (position.Offset < end_) return;
    position.Offset += delta_;
    if (position.Line == line_) position.Column += delta_;
  }
  void operator()(SourceSpan& span) const {
    (*this)(span.Begin);
    (*this)(span.End);
  }

 private:
  std::int32_t end_;
  std::int32_t delta_;
  std::int32_t line_;
};

void Move(SourceAnalysis& analysis, const EditPlace& place) {
  Mover move(place);
  for (Diagnostic& diagnostic : analysis.Diagnostics) {
    move(diagnostic.Span);
    for (RelatedNote& note : diagnostic.Notes) move(note.Span);
    for (Suggestion& fix : diagnostic.Suggestions) move(fix.Span);
  }
  for (OutlineTopic& topic : analysis.Outline.Topics) {
    if (topic.End.Offset < place.End) continue;  // wholly before the edit
    if (topic.Header) move(*topic.Header);
    for (OutlineName& name : topic.Names) {
      move(name.Span);
      if (name.NumberSpan) move(*name.NumberSpan);
    }
    if (topic.FirstTextLine) move(*topic.FirstTextLine);
    for (OutlineMark& mark : topic.Marks) {
      move(mark.Whole);
      move(mark.Shown);
      move(mark.TargetSpan);
    }
    move(topic.End);
  }
  for (std::size_t line = place.Line + 1; line < analysis.LineStarts.size(); ++line) {
    analysis.LineStarts[line] += place.Delta;
  }
  for (std::optional<std::int32_t>* first : {&analysis.Memo.FirstUtf8, &analysis.Memo.FirstOther}) {
    if (*first && **first >= place.End) **first += place.Delta;
  }
}

}  // namespace

bool UpdateAnalysis(SourceAnalysis& analysis, std::string_view after, const SourceEdit& edit) {
  const std::vector<std::int32_t>& starts = analysis.LineStarts;
  auto removed = static_cast<std::int32_t>(edit.Removed.size());
  if (starts.empty() || edit.Begin <= 0 || edit.InsertedLength < 0 ||
      static_cast<std::size_t>(edit.Begin) + static_cast<std::size_t>(edit.InsertedLength) >
          after.size()) {
    return false;
  }
  auto line = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), edit.Begin) -
                                       starts.begin() - 1);
  EditPlace place{.Begin = edit.Begin,
                  .End = edit.Begin + removed,
                  .Delta = edit.InsertedLength - removed,
                  .Line = line,
                  .LineStart = starts[line]};
  if (!CanUpdate(analysis, after, edit, place)) return SpliceAnalysis(analysis, after, edit);
  Move(analysis, place);
  return true;
}

}  // namespace kolt::check
