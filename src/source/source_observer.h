// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_SOURCE_OBSERVER_H_
#define KOLT_SOURCE_SOURCE_OBSERVER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kolt {

// Where one mark stood in the line as the line reader handed it out, before
// anything was cut from it: 0-based indices of its "{", of the colon that
// ends its shown text (npos when there is none) and of its "}".
struct MarkPlace {
  std::size_t Open = 0;
  std::size_t Colon = std::string_view::npos;
  std::size_t Close = 0;
};

// What an error of the paragraph reader is about.
enum class FailureCause {
  kLine,       // the line being read, at the given index
  kParagraph,  // the paragraph read last, which is one too many
};

// Told what the paragraph reader finds and where, for tools that point at
// places in the source. The compiler runs without one.
class SourceObserver {
 public:
  virtual ~SourceObserver() = default;
  // The line reader took a fresh line from the source: `line`, read from
  // the stream position `start` on (before a comment line is made empty).
  // The bytes are the reader's own and change with the next line.
  virtual void LineRead(std::int32_t start, std::string_view line) {
    static_cast<void>(start);
    static_cast<void>(line);
  }
  // The first line of a paragraph (not one of its leading empty lines) is
  // the line last read.
  virtual void ParagraphStarted() {}
  // The line last read joins the paragraph as text.
  virtual void LineTaken() {}
  // A mark of the line last read, about to be recorded. An error that
  // follows without a call of Failing is about this mark (one mark too many,
  // or one that stands too far into its topic).
  virtual void MarkCut(const MarkPlace& place) { static_cast<void>(place); }
  // An error is about to be reported; `index` is the 0-based index in the
  // line last read where its cause stands.
  virtual void Failing(FailureCause cause, std::size_t index) {
    static_cast<void>(cause);
    static_cast<void>(index);
  }
};

}  // namespace kolt

#endif  // KOLT_SOURCE_SOURCE_OBSERVER_H_
