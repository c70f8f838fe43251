#include "source/line_reader.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace kolt {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

std::int16_t AddToCount(std::int16_t count, int delta) {
  return static_cast<std::int16_t>(count + delta);
}

}  // namespace

LineReader::LineReader(ObjectStream& source, SourceLayout layout)
    : source_(source), terminator_(layout.LineFeedEndsLines ? kLineFeed : kCarriageReturn) {}

ShortString LineReader::ReadSourceLine() {
  if (source_.Status() != StreamOk) return ShortString(EndMarker);
  if (!linePushedBack_) ReadFreshLine();
  sourceLineCount_ = AddToCount(sourceLineCount_, 1);
  if (!lineBuffer_.empty() && lineBuffer_[0] == ';') lineBuffer_.Clear();
  linePushedBack_ = false;
  return lineBuffer_;
}

void LineReader::PushBackLine(const ShortString& line) {
  lineBuffer_ = line;
  linePushedBack_ = true;
  sourceLineCount_ = AddToCount(sourceLineCount_, -1);
}

void LineReader::SkipEmptyLines() {
  ShortString line = ReadSourceLine();
  while (line.empty()) line = ReadSourceLine();
  PushBackLine(line);
}

// The bytes are taken from the stream's buffer in runs, but every result is
// that of reading one byte at a time: stop after the line end, after 254
// bytes, or after the read that fails at the end of the source (which stores
// a byte 0). The last byte stored is never part of the line.
void LineReader::ReadFreshLine() {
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
