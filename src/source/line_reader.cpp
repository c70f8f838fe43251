// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/line_reader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <span>

namespace kolt {
namespace {

std::int16_t AddToCount(std::int16_t count, int delta) {
  return static_cast<std::int16_t>(count + delta);
}

}  // namespace

LineReader::LineReader(ObjectStream& source, LineEnds lineEnds)
    : source_(source), terminator_(lineEnds.LineFeedEndsLines ? kLineFeed : kCarriageReturn) {}

ShortString LineReader::ReadSourceLine() {
  return ShortString(NextSourceLine());
}

std::string_view LineReader::NextSourceLineSlowly(bool inOneStep) {
  if (source_.Status() != StreamOk) return EndMarker;
  if (!linePushedBack_) braceFreeLine_ = nullptr;
  std::string_view line = linePushedBack_ ? pushedLine_ : ReadFreshLine(inOneStep);
  if (!linePushedBack_ && observer_ != nullptr) observer_->LineRead(lineStart_, line);
  sourceLineCount_ = AddToCount(sourceLineCount_, 1);
  linePushedBack_ = false;
  if (!line.empty() && line.front() == ';') return {};
  return line;
}

void LineReader::PushBackCopy(std::string_view line) {
  const std::less<const char*> before;
  const char* buffer = lineBuffer_.data();
  if (!line.empty() && !before(line.data(), buffer) &&
      before(line.data(), buffer + ShortString::kCapacity)) {
    // Already in lineBuffer_ (the one just read, or a part of it): moved
    // within it, not copied out and back.
    std::memmove(lineBuffer_.data(), line.data(), line.size());
    lineBuffer_.Resize(line.size());
    pushedLine_ = lineBuffer_.view();
  } else {
    lineBuffer_.Clear();
    lineBuffer_.Append(line);
    pushedLine_ = lineBuffer_.view();
  }
  linePushedBack_ = true;
  sourceLineCount_ = AddToCount(sourceLineCount_, -1);
}

void LineReader::SkipEmptyLines() {
  // A line waiting that is neither empty nor a comment would be read and
  // pushed back unchanged.
  if (linePushedBack_ && source_.Status() == StreamOk && !pushedLine_.empty() &&
      pushedLine_.front() != ';') {
    return;
  }
  std::string_view line = NextSourceLine();
  while (line.empty()) line = NextSourceLine();
  PushBackLine(line);
}

// The bytes are taken from the stream's buffer in runs, but every result is
// that of reading one byte at a time: stop after the line end, after 254
// bytes, or after the read that fails at the end of the source (which stores
// a byte 0). The last byte stored is never part of the line.
std::string_view LineReader::ReadFreshLine(bool inOneStep) {
  lineStart_ = source_.Position() - (lineFeedPending_ ? 1 : 0);
  if (inOneStep) {
    if (std::optional<std::string_view> line = ReadBufferedLine()) return *line;
  }
  std::size_t stored = 0;
  bool ended = false;
  while (!ended && stored < kStoredBytesLimit && source_.Status() == StreamOk) {
    if (lineFeedPending_) {
      lineFeedPending_ = false;
      lineBuffer_[stored++] = kLineFeed;
    } else {
      stored = StoreBufferedBytes(stored, ended);
    }
  }
  lineBuffer_.Resize(stored - 1);
  DiscardOneByte();
  return lineBuffer_.view();
}

std::size_t LineReader::StoreBufferedBytes(std::size_t stored, bool& ended) {
  std::span<const std::byte> input = source_.BufferedInput();
  if (input.empty()) return StoreSingleByte(stored, ended);
  std::size_t room = std::min(input.size(), kStoredBytesLimit - stored);
  const auto* start = reinterpret_cast<const char*>(input.data());
  const auto* end = static_cast<const char*>(std::memchr(start, terminator_, room));
  std::size_t taken = end != nullptr ? static_cast<std::size_t>(end - start) + 1 : room;
  std::memcpy(lineBuffer_.data() + stored, start, taken);
  source_.ConsumeBuffered(taken);
  if (end != nullptr) {
    ended = true;
    TakeTerminator();
  }
  return stored + taken;
}

// The buffer had nothing: the stream's own Read decides whether this is the
// end of the source, and leaves byte 0 when it is.
std::size_t LineReader::StoreSingleByte(std::size_t stored, bool& ended) {
  char c = 0;
  source_.Read(&c, 1);
  lineBuffer_[stored] = c;
  if (source_.Status() == StreamOk && c == terminator_) {
    ended = true;
    TakeTerminator();
  }
  return stored + 1;
}

void LineReader::DiscardOneByte() {
  if (lineFeedPending_) {
    lineFeedPending_ = false;
    return;
  }
  if (source_.Status() != StreamOk) return;
  std::span<const std::byte> input = source_.BufferedInput();
  char c = 0;
  if (input.empty()) {
    source_.Read(&c, 1);
    if (source_.Status() != StreamOk) return;
  } else {
    c = static_cast<char>(input.front());
    source_.ConsumeBuffered(1);
  }
  if (c == terminator_) TakeTerminator();
}

// An LF that ends a line stands for CR LF: the LF half still has to come.
void LineReader::TakeTerminator() {
  if (terminator_ == kLineFeed) lineFeedPending_ = true;
}

}  // namespace kolt
