// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_LINE_READER_H_
#define KOLT_SOURCE_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "common/short_string.h"
#include "source/line_ends.h"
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
  std::string_view NextSourceLine();
  // The next read returns this line again; a second push-back replaces the
  // first. Takes the line off SourceLineCount.
  void PushBackLine(std::string_view line);
  // Reads past empty and comment lines and pushes back the first other one.
  void SkipEmptyLines();

  // Lines handed out less lines pushed back: the number of the line last
  // returned. It is 16-bit and wraps like one.
  std::int16_t SourceLineCount() const { return sourceLineCount_; }
  const std::int16_t* SourceLineCountSource() const { return &sourceLineCount_; }
  ObjectStream& Source() { return source_; }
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

  std::string_view ReadFreshLine();
  std::optional<std::string_view> ReadBufferedLine();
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
  std::int16_t sourceLineCount_ = 0;
  std::int32_t lineStart_ = 0;
  SourceObserver* observer_ = nullptr;
};

}  // namespace kolt

#endif  // KOLT_SOURCE_LINE_READER_H_
