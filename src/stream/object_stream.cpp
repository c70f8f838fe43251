// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "stream/object_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/little_endian.h"
#include "stream/write_behind.h"

namespace kolt {
namespace {

// Never a file position: the next placement always seeks.
constexpr std::int32_t kUnknownPosition = -1;

}  // namespace

ObjectStream::~ObjectStream() {
  ReleaseFile();
}

void ObjectStream::ReleaseFile() {
  // Write-outs still held were made, as far as anything can tell: the file
  // must stay open for them.
  if (file_ != kNoFile && deferred_ != nullptr && deferred_->HasPending()) {
    deferred_->TakeFile();
  } else if (file_ != kNoFile) {
    fileSystem_.Close(file_);
  }
  // Cleared on both paths, so the destructor that runs after Abandon or Close finds no file and
  // neither closes it nor hands it over a second time.
  file_ = kNoFile;
  buffer_ = {};
}

void ObjectStream::Initialise(const std::string& path, OpenMode mode, std::size_t bufferSize) {
  status_ = StreamOk;
  errorDetail_ = 0;
  mode_ = mode;
  Result<FileHandle> opened =
      mode == ModeCreate ? fileSystem_.Create(path) : fileSystem_.OpenRead(path);
  if (!opened) {
    OnError(StreamInitError, opened.Error().SystemError);
    return;
  }
  file_ = opened.Value();
  // At least one byte: with an empty buffer the loop in WriteThrough would find it full on every
  // pass and never advance, and a fill could not be told from the end of the file.
  buffer_.assign(std::max<std::size_t>(bufferSize, 1), std::byte{0});
  bufferMode_ = BufferMode::kEmpty;
  bufferStart_ = 0;
  bufferLength_ = 0;
  cursor_ = 0;
  systemPosition_ = 0;
}

// The newest failure replaces the one before. The detail keeps only its low 16 bits, so 70000 is
// recorded as 4464.
void ObjectStream::OnError(StreamStatus code, int detail) {
  status_ = code;
  errorDetail_ = static_cast<std::int16_t>(detail);
}

bool ObjectStream::PlaceSystemPosition(std::int32_t position) {
  // Fills that follow one another need no seek, because FillBuffer moves systemPosition_ on by the
  // bytes it read.
  if (systemPosition_ == position) return true;
  IoResult result = fileSystem_.Seek(file_, position);
  if (result.Outcome != IoOutcome::kDone) {
    OnError(StreamAccessError, result.SystemError);
    return false;
  }
  systemPosition_ = position;
  return true;
}

void ObjectStream::WriteOut() {
  if (bufferMode_ != BufferMode::kWriting) return;
  std::size_t pending = bufferLength_;
  // The buffer counts as empty before the write is tried, so bytes whose write fails are dropped
  // and not tried again. bufferStart_ moves on only once they are written or recorded.
  bufferMode_ = BufferMode::kEmpty;
  bufferLength_ = 0;
  if (pending == 0) return;
  if (deferred_ != nullptr) {
    deferred_->Record(bufferStart_, std::span(buffer_.data(), pending));
    // The WriteBehind decides when the recorded bytes reach the file, so the file's position can
    // no longer be predicted from here.
    systemPosition_ = kUnknownPosition;
    bufferStart_ += static_cast<std::int32_t>(pending);
    return;
  }
  IoResult result = WriteAtBufferStart(std::span(buffer_.data(), pending));
  if (result.Outcome == IoOutcome::kRefused) {
    OnError(StreamAccessError, result.SystemError);
    return;
  }
  if (result.Outcome == IoOutcome::kShort || result.Count < pending) {
    OnError(StreamWriteError, 0);
    return;
  }
  bufferStart_ += static_cast<std::int32_t>(pending);
}

// Bytes that go elsewhere than where the file's position is (a fix-up, and
// the writing that follows it) go out in one positioned write instead of a
// seek and a write; the file's position is then no longer known.
IoResult ObjectStream::WriteAtBufferStart(std::span<const std::byte> bytes) {
  if (systemPosition_ != bufferStart_) {
    systemPosition_ = kUnknownPosition;
    return fileSystem_.WriteAt(file_, bufferStart_, bytes);
  }
  IoResult result = fileSystem_.Write(file_, bytes);
  // Moves by what was really written, so the tracked position also holds after a short write.
  systemPosition_ += static_cast<std::int32_t>(result.Count);
  return result;
}

void ObjectStream::SettleDeferred() {
  if (deferred_ == nullptr) return;
  deferred_->CarryOut();
  systemPosition_ = kUnknownPosition;
}

bool ObjectStream::FillBuffer() {
  // A fill goes on from the next unread byte: with bufferStart_ 4096 and cursor_ 512 it starts at
  // 4608. In the other modes bufferStart_ is itself the stream's position, as a write-out or Seek
  // left it.
  std::int32_t start = bufferMode_ == BufferMode::kReading
                           ? bufferStart_ + static_cast<std::int32_t>(cursor_)
                           : bufferStart_;
  bufferMode_ = BufferMode::kEmpty;
  bufferStart_ = start;
  // Held write-outs come first, or the read could return bytes they are about to replace. They
  // also make the file's position unknown, so this has to stand before the placement.
  SettleDeferred();
  if (!PlaceSystemPosition(start)) return false;
  IoResult result = fileSystem_.Read(file_, buffer_);
  if (result.Outcome != IoOutcome::kDone) {
    OnError(StreamAccessError, result.SystemError);
    return false;
  }
  // The end of the file is no failure here: Status stays as it is, and Read turns the empty result
  // into StreamReadError.
  if (result.Count == 0) return false;
  constexpr auto kLargest = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  // The position after the last byte read must fit in 32 bits. From 2147483000 on, 647 bytes still
  // fit, and a fill of 648 fails.
  if (result.Count > kLargest - static_cast<std::size_t>(start)) {
    OnError(StreamAccessError, 0);
    return false;
  }
  systemPosition_ += static_cast<std::int32_t>(result.Count);
  bufferMode_ = BufferMode::kReading;
  bufferLength_ = result.Count;
  cursor_ = 0;
  if (fillObserver_ != nullptr) fillObserver_->Filled(start, {buffer_.data(), bufferLength_});
  return true;
}

std::span<const std::byte> ObjectStream::RefillBufferedInput() {
  if (status_ != StreamOk) return {};
  if (bufferMode_ == BufferMode::kWriting) {
    // Waiting bytes share buffer_ with input, so they must leave before a fill overwrites them.
    // The write-out also moves bufferStart_ past them, which is where reading then goes on.
    WriteOut();
    if (status_ != StreamOk) return {};
  }
  if (bufferMode_ != BufferMode::kReading || cursor_ >= bufferLength_) {
    if (!FillBuffer()) return {};
  }
  return std::span<const std::byte>(buffer_.data() + cursor_, bufferLength_ - cursor_);
}

void ObjectStream::Read(void* destination, std::size_t count) {
  auto* out = static_cast<std::byte*>(destination);
  std::size_t done = 0;
  while (done < count && status_ == StreamOk) {
    std::span<const std::byte> available = BufferedInput();
    if (available.empty()) {
      if (status_ == StreamOk) OnError(StreamReadError, 0);
      break;
    }
    std::size_t take = std::min(available.size(), count - done);
    std::memcpy(out + done, available.data(), take);
    cursor_ += take;
    done += take;
  }
  // Clears bytes already copied too: with 3 bytes left in the file, a read of 4 copies 3, fails,
  // and returns four zeros.
  if (status_ != StreamOk && count > 0) std::memset(out, 0, count);
}

void ObjectStream::WriteThrough(const void* source, std::size_t count) {
  if (status_ != StreamOk) return;
  // Positions are 32-bit: a file cannot grow past 2^31 - 1 bytes, as if the
  // disk were full there.
  if (count > static_cast<std::size_t>(kLargestPosition - Position())) {
    OnError(StreamWriteError, 0);
    return;
  }
  // Writing starts at the reader's position, not at the end of what was read: bufferStart_ 100
  // with cursor_ 20 gives 120. The unread rest of the buffer is dropped.
  if (bufferMode_ == BufferMode::kReading) {
    bufferStart_ += static_cast<std::int32_t>(cursor_);
    bufferMode_ = BufferMode::kEmpty;
  }
  if (bufferMode_ == BufferMode::kEmpty) {
    bufferMode_ = BufferMode::kWriting;
    bufferLength_ = 0;
  }
  const auto* in = static_cast<const std::byte*>(source);
  while (count > 0) {
    // Tested before copying, so a buffer that has just become full waits for the next byte. With 8
    // bytes of buffer and 6 waiting, a write of 5 adds 2, writes out 8 and leaves 3 waiting.
    if (bufferLength_ == buffer_.size()) {
      WriteOut();
      if (status_ != StreamOk) return;
      // WriteOut left the mode at kEmpty. Without this, the next WriteOut would return at once and
      // the bytes copied below would be lost.
      bufferMode_ = BufferMode::kWriting;
    }
    std::size_t take = std::min(buffer_.size() - bufferLength_, count);
    std::memcpy(buffer_.data() + bufferLength_, in, take);
    bufferLength_ += take;
    in += take;
    count -= take;
  }
}

void ObjectStream::Seek(std::int32_t position) {
  if (status_ != StreamOk) return;
  position = std::max(position, 0);
  // The end of the buffer counts as inside: with 200 bytes read from 1000, positions 1000 to 1200
  // only move the cursor, and at 1200 the next read fills from there.
  if (bufferMode_ == BufferMode::kReading && position >= bufferStart_ &&
      position - bufferStart_ <= static_cast<std::int32_t>(bufferLength_)) {
    cursor_ = static_cast<std::size_t>(position - bufferStart_);
    return;
  }
  WriteOut();
  if (status_ != StreamOk) return;
  bufferMode_ = BufferMode::kEmpty;
  // Only noted here: the file's own position is dealt with at the next fill or write-out, so
  // several Seeks in a row cost no system call.
  bufferStart_ = position;
}

void ObjectStream::OverwriteU16(std::span<const std::int32_t> positions, std::uint16_t value) {
  const std::int32_t resume = Position();
  // A reading stream takes the plain path as well, since its Seeks may land among the bytes read
  // and then write nothing out. After a failure, the calls on this path do nothing.
  if (deferred_ == nullptr || status_ != StreamOk || bufferMode_ == BufferMode::kReading) {
    for (std::int32_t position : positions) {
      Seek(position);
      WriteU16(value);
    }
    Seek(resume);
    return;
  }
  // The first Seek writes out what waits; each later one, and the Seek back,
  // the 2 bytes before it. Recording never fails softly: a failure of the
  // writes it makes ends the run.
  WriteOut();
  std::byte bytes[2];
  EncodeFixed16(reinterpret_cast<unsigned char*>(bytes), value);
  for (std::int32_t position : positions) deferred_->Record(std::max(position, 0), bytes);
  if (!positions.empty()) systemPosition_ = kUnknownPosition;
  bufferMode_ = BufferMode::kEmpty;
  bufferStart_ = resume;
}

std::int32_t ObjectStream::Position() {
  if (status_ != StreamOk) return -1;
  // Waiting bytes count as written: bufferStart_ 512 with 10 bytes waiting gives 522.
  switch (bufferMode_) {
    case BufferMode::kReading:
      return bufferStart_ + static_cast<std::int32_t>(cursor_);
    case BufferMode::kWriting:
      return bufferStart_ + static_cast<std::int32_t>(bufferLength_);
    case BufferMode::kEmpty:
      break;
  }
  return bufferStart_;
}

std::int32_t ObjectStream::Size() {
  if (status_ != StreamOk) return -1;
  // Waiting and held bytes both have to reach the file first, or the system would report a size
  // without them.
  WriteOut();
  if (status_ != StreamOk) return -1;
  SettleDeferred();
  std::int32_t size = 0;
  IoResult result = fileSystem_.Size(file_, size);
  if (result.Outcome != IoOutcome::kDone) {
    OnError(StreamAccessError, result.SystemError);
    return -1;
  }
  return size;
}

void ObjectStream::Flush() {
  if (status_ != StreamOk) return;
  WriteOut();
}

void ObjectStream::Close() {
  if (file_ == kNoFile) return;
  // Flush may hand the last bytes to the WriteBehind, so the held write-outs are made after it,
  // and both while the file is still open. After an earlier failure Flush writes nothing.
  Flush();
  SettleDeferred();
  FileHandle file = file_;
  // Forgotten before the system call, so that if OnError throws below, the destructor does not
  // close the same handle again.
  file_ = kNoFile;
  buffer_ = {};
  IoResult result = fileSystem_.Close(file);
  // A file being written may still lose data at its close; a file that was
  // only read has nothing left to lose.
  if (result.Outcome != IoOutcome::kDone && mode_ == ModeCreate && status_ == StreamOk) {
    OnError(StreamAccessError, result.SystemError);
  }
}

std::uint8_t ObjectStream::ReadU8() {
  std::uint8_t value = 0;
  Read(&value, 1);
  return value;
}

// The low byte comes first: 0x34 0x12 reads as 0x1234. A failed read gives 0, which only Status
// tells from a stored 0.
std::uint16_t ObjectStream::ReadU16() {
  unsigned char bytes[2];
  Read(bytes, sizeof bytes);
  return DecodeFixed16(bytes);
}

std::uint32_t ObjectStream::ReadU32() {
  unsigned char bytes[4];
  Read(bytes, sizeof bytes);
  return DecodeFixed32(bytes);
}

}  // namespace kolt
