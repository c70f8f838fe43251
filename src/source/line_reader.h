// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_LINE_READER_H_
#define KOLT_SOURCE_LINE_READER_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "common/short_string.h"
#include "source/line_ends.h"
#include "source/line_scan.h"
#include "source/source_file.h"
#include "source/source_observer.h"
#include "stream/object_stream.h"

namespace kolt {

// The line every read returns once the source is used up. A source line that
// is this one byte reads the same.
inline constexpr std::string_view EndMarker{"\x1A", 1};

// Turns the help source into lines of at most 253 bytes, with one line of
// push-back. A line ends at CR, and the byte after the CR is dropped whatever
// it is. Comment lines (";" in the first column) come back empty. The end of
// the source is no error: the first read past it sets the stream's Status,
// and from then on every read returns EndMarker.
class LineReader {
 public:
  explicit LineReader(ObjectStream& source, LineEnds lineEnds = {});
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  ShortString ReadSourceLine();
  // ReadSourceLine without the copy, for readers that look at every line:
  // the line stays valid until the next read or push-back, and may itself be
  // pushed back.
  std::string_view NextSourceLine() {
    // Most lines, with nobody to tell of them: a line waiting, or a fresh
    // one wholly in the stream's buffer.
    if (observer_ == nullptr && source_.Status() == StreamOk) {
      if (linePushedBack_) return HandOut(pushedLine_);
      if (std::optional<std::string_view> line = ReadBufferedLine()) return HandOut(*line);
      return NextSourceLineSlowly(false);
    }
    return NextSourceLineSlowly(true);
  }
  // The next read returns this line again; a second push-back replaces the
  // first. Takes the line off SourceLineCount.
  void PushBackLine(std::string_view line) {
    // A line that still stands in the stream's buffer, as most do, stays
    // there: nothing reads the source before the line is taken again.
    if (!line.empty() && source_.HoldsReadBytes(line.data(), line.size())) {
      pushedLine_ = line;
      linePushedBack_ = true;
      sourceLineCount_ = static_cast<std::int16_t>(sourceLineCount_ - 1);
      return;
    }
    PushBackCopy(line);
  }
  // Reads past empty and comment lines and pushes back the first other one.
  void SkipEmptyLines();

  // Lines handed out less lines pushed back: the number of the line last
  // returned. It is 16-bit and wraps like one.
  std::int16_t SourceLineCount() const { return sourceLineCount_; }
  const std::int16_t* SourceLineCountSource() const { return &sourceLineCount_; }
  ObjectStream& Source() { return source_; }
  // Whether the line is known to hold no "{": the line last read, or a
  // part of it from its start, where the scan for its end found none.
  bool HoldsNoBrace(std::string_view line) const {
    return line.data() == braceFreeLine_ && line.size() <= braceFreeLength_;
  }
  // Where the line last handed out begins in the source, as a position of
  // the stream: its bytes are the source's bytes from there on (a line that
  // a cut left starting with the LF of a line end starts at that LF). A
  // pushed-back line keeps the place it was read from.
  std::int32_t LineStart() const { return lineStart_; }
  // Tells the observer (none: nobody) of every fresh line.
  void SetObserver(SourceObserver* observer) { observer_ = observer; }

 private:
  // A fresh line holds at most this many bytes before its last one is cut.
  static constexpr std::size_t kStoredBytesLimit = kLongestSourceLine + 1;
  // How far the one-step read looks for a line end and a "{" at once.
  static constexpr std::size_t kScannedAtOnce = 64;
  static constexpr char kCarriageReturn = 13;
  static constexpr char kLineFeed = 10;

  // `inOneStep`: whether a fresh line may still be one that
  // ReadBufferedLine takes (it was not tried).
  std::string_view NextSourceLineSlowly(bool inOneStep);
  // Counts the line and hands it out, a comment line as an empty one.
  std::string_view HandOut(std::string_view line) {
    sourceLineCount_ = static_cast<std::int16_t>(sourceLineCount_ + 1);
    linePushedBack_ = false;
    if (!line.empty() && line.front() == ';') return {};
    return line;
  }
  // PushBackLine of a line that is not in the stream's buffer.
  void PushBackCopy(std::string_view line);
  std::string_view ReadFreshLine(bool inOneStep);
  // The common case in one step: the stream's buffer holds the whole line,
  // its end and the byte to discard after it, and the line is handed out
  // where it stands. With LF line ends the byte to discard is the LF half of
  // the CR LF that the LF stands for, which the stream does not hold. The
  // buffer is never filled here: the stream is read exactly as the
  // byte-wise way reads it.
  std::optional<std::string_view> ReadBufferedLine() {
    braceFreeLine_ = nullptr;
    if (lineFeedPending_) return std::nullopt;
    std::span<const std::byte> input = source_.UnreadBuffered();
    if (input.empty()) return std::nullopt;
    std::size_t room = std::min(input.size(), kStoredBytesLimit);
    const auto* start = reinterpret_cast<const char*>(input.data());
    // Most lines end within their first bytes, most without a "{": one
    // scan finds both. Past a "{", or past those bytes, the end is looked
    // for the usual way.
    std::size_t scanned = std::min(room, kScannedAtOnce);
    std::size_t length = FindLineEndOrBrace(start, scanned, terminator_);
    bool braceFree = length < scanned && start[length] == terminator_;
    if (!braceFree) {
      const auto* end =
          static_cast<const char*>(std::memchr(start + length, terminator_, room - length));
      if (end == nullptr) return std::nullopt;
      length = static_cast<std::size_t>(end - start);
    }
    std::size_t consumed = terminator_ == kLineFeed ? length + 1 : length + 2;
    if (consumed > input.size()) return std::nullopt;
    lineStart_ = source_.UnreadPosition();
    source_.ConsumeBuffered(consumed);
    if (braceFree) {
      braceFreeLine_ = start;
      braceFreeLength_ = length;
    }
    return std::string_view(start, length);
  }
  // Stores bytes into LineBuffer from `stored` on; returns how many are
  // stored now, and sets `ended` when the last of them ends the line.
  std::size_t StoreBufferedBytes(std::size_t stored, bool& ended);
  std::size_t StoreSingleByte(std::size_t stored, bool& ended);
  void DiscardOneByte();
  void TakeTerminator();

  ObjectStream& source_;
  char terminator_;
  ShortString lineBuffer_;
  bool linePushedBack_ = false;
  // The line pushed back: in lineBuffer_, or where the stream read it.
  std::string_view pushedLine_;
  // An LF taken as CR in a source with LF line ends: the LF that completes
  // the CR LF pair is still to come, without a byte of the stream.
  bool lineFeedPending_ = false;
  // The line last read where the scan for its end saw no "{" (none: not
  // known); it stays in the stream's buffer until the next read.
  const char* braceFreeLine_ = nullptr;
  std::size_t braceFreeLength_ = 0;
  std::int16_t sourceLineCount_ = 0;
  std::int32_t lineStart_ = 0;
  SourceObserver* observer_ = nullptr;
};

}  // namespace kolt

#endif  // KOLT_SOURCE_LINE_READER_H_
