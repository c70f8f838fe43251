// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_STREAM_OBJECT_STREAM_H_
#define KOLT_STREAM_OBJECT_STREAM_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "platform/file_system.h"
#include "stream/stream_status.h"

namespace kolt {

class WriteBehind;

// Told of the bytes each time a stream's buffer is filled from its file, so
// that a tool can look at every byte of a file it reads through a stream
// without reading the file a second time.
class FillObserver {
 public:
  virtual ~FillObserver() = default;
  // `bytes` were read from `position` on; they are the stream's own and
  // change with the next fill.
  virtual void Filled(std::int32_t position, std::span<const std::byte> bytes) = 0;
};

// A buffered stream on one file that moves bytes, with little-endian fields
// on top. All file access of the program goes through it.
//
// The buffer holds either bytes read from the file or bytes waiting to be
// written, never both. What a failed run leaves on disk follows from when
// waiting bytes are written out: when a Write finds the buffer full (not when
// it fills it), before every Seek (even one to the current position), before
// a read, a size query or a flush, and at Close. A Seek lands inside the
// buffer only among bytes that were read into it.
//
// With DeferWriteOuts, each write-out is handed to a WriteBehind at those
// same moments, with the same position and bytes, instead of being made:
// it holds them and makes them later, merged, before anything could see the
// difference (before the stream reads, queries the size, truncates or
// closes, and before any message or the end of the run), so that what a
// failed run leaves is exactly what making each at once would leave.
//
// Every failure calls the virtual hook OnError; this class's hook records the
// code in Status. Once Status is not StreamOk, Read only zeroes its
// destination, Write, Seek and Flush do nothing, Position and Size give -1.
//
// Destroying a stream gives its file back to the system without writing
// anything out: only Close writes out what is waiting.
class ObjectStream {
 public:
  explicit ObjectStream(FileSystem& fileSystem) : fileSystem_(fileSystem) {}
  virtual ~ObjectStream();
  ObjectStream(const ObjectStream&) = delete;
  ObjectStream& operator=(const ObjectStream&) = delete;

  // Opens (ModeOpenRead) or creates (ModeCreate) the file and allocates the
  // buffer. A failure calls OnError(StreamInitError, the system's code).
  void Initialise(const std::string& path, OpenMode mode, std::size_t bufferSize);

  virtual void Close();
  // Gives the file back to the system without writing out what waits, as
  // destroying the stream does.
  void Abandon() { ReleaseFile(); }
  virtual void OnError(StreamStatus code, int detail);
  virtual void Flush();
  virtual std::int32_t Position();
  virtual std::int32_t Size();
  // At the end of the file: OnError(StreamReadError, 0), and all count
  // destination bytes are 0, also those read before the end.
  virtual void Read(void* destination, std::size_t count);
  // A negative position counts as 0.
  virtual void Seek(std::int32_t position);
  // Bytes that fit in a buffer already taking writes are copied in place;
  // every other write goes through WriteThrough, which subclasses override.
  void Write(const void* source, std::size_t count) {
    if (bufferMode_ == BufferMode::kWriting && status_ == StreamOk &&
        count <= buffer_.size() - bufferLength_ &&
        static_cast<std::int64_t>(count) <=
            kLargestPosition - bufferStart_ - static_cast<std::int64_t>(bufferLength_)) {
      // An empty write may come with no bytes at all (a null source).
      if (count != 0) std::memcpy(buffer_.data() + bufferLength_, source, count);
      bufferLength_ += count;
      return;
    }
    WriteThrough(source, count);
  }

  // Whether the file may grow by count bytes from the current position: a
  // Write that would carry it past its largest position fails whole, before
  // any of its bytes. Always true once Status is not StreamOk, where every
  // Write does nothing.
  bool CanGrowBy(std::size_t count) {
    return static_cast<std::int64_t>(count) <= std::int64_t{kLargestPosition} - Position() ||
           status_ != StreamOk;
  }

  // Writes `value` at each of `positions` in turn and returns to where the
  // stream was: the write-outs of a Seek and a WriteU16 at each position and
  // a Seek back, even for no position. A stream that defers its write-outs
  // (whose Seek is this class's) records them here in one step.
  void OverwriteU16(std::span<const std::int32_t> positions, std::uint16_t value);

  // Little-endian fields on top of Read and Write.
  void WriteU8(std::uint8_t value) { Write(&value, 1); }
  void WriteU16(std::uint16_t value) {
    unsigned char bytes[2];
    EncodeFixed16(bytes, value);
    Write(bytes, sizeof bytes);
  }
  void WriteU32(std::uint32_t value) {
    unsigned char bytes[4];
    EncodeFixed32(bytes, value);
    Write(bytes, sizeof bytes);
  }
  void WriteI16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }
  std::uint8_t ReadU8();
  std::uint16_t ReadU16();
  std::uint32_t ReadU32();
  std::int16_t ReadI16() { return static_cast<std::int16_t>(ReadU16()); }
  std::int32_t ReadI32() { return static_cast<std::int32_t>(ReadU32()); }

  // For readers that scan input in bulk: the bytes already read into the
  // buffer at the current position, after filling the buffer if it has none.
  // Empty at the end of the file (Status unchanged: a Read then reports it)
  // and when Status is not StreamOk. ConsumeBuffered moves past bytes taken.
  std::span<const std::byte> BufferedInput() {
    std::span<const std::byte> unread = UnreadBuffered();
    return unread.empty() ? RefillBufferedInput() : unread;
  }
  // What BufferedInput gives without filling the buffer: empty when the
  // buffer holds no unread input.
  std::span<const std::byte> UnreadBuffered() const {
    if (status_ != StreamOk || bufferMode_ != BufferMode::kReading || cursor_ >= bufferLength_) {
      return {};
    }
    return {buffer_.data() + cursor_, bufferLength_ - cursor_};
  }
  void ConsumeBuffered(std::size_t count) { cursor_ += count; }
  // The file position of UnreadBuffered's first byte, where it has one.
  std::int32_t UnreadPosition() const { return bufferStart_ + static_cast<std::int32_t>(cursor_); }
  // Whether the bytes lie among those read into the buffer, where they stay
  // until the buffer is filled again.
  bool HoldsReadBytes(const void* bytes, std::size_t count) const {
    const std::less<const void*> before;
    return bufferMode_ == BufferMode::kReading && !before(bytes, buffer_.data()) &&
           !before(buffer_.data() + bufferLength_, static_cast<const std::byte*>(bytes) + count);
  }

  // From here on every fill of the buffer is told to `observer` (none:
  // nobody), which must outlive the stream or be taken back.
  void ObserveFills(FillObserver* observer) { fillObserver_ = observer; }

  // From here on write-outs are recorded by `deferred` instead of being
  // made at once (see WriteBehind); it must outlive the stream. None: made
  // at once.
  void DeferWriteOuts(WriteBehind* deferred) { deferred_ = deferred; }
  // Makes every write-out held for this stream; a failure ends the run.
  void MakeDeferredWriteOuts() { SettleDeferred(); }

  StreamStatus Status() const { return status_; }
  std::int16_t ErrorDetail() const { return errorDetail_; }
  bool IsOpen() const { return file_ != kNoFile; }
  FileHandle handle() const { return file_; }

 protected:
  void SetStatus(StreamStatus status) { status_ = status; }
  // A write that Write does not copy into the buffer itself.
  virtual void WriteThrough(const void* source, std::size_t count);
  FileSystem& fileSystem() { return fileSystem_; }

 private:
  enum class BufferMode { kEmpty, kReading, kWriting };
  // Positions are 32-bit: a file cannot grow past this, as if the disk were
  // full there.
  static constexpr std::int32_t kLargestPosition = std::numeric_limits<std::int32_t>::max();

  // BufferedInput when the buffer holds no unread input.
  std::span<const std::byte> RefillBufferedInput();
  // Makes the write-outs that `deferred_` holds.
  void SettleDeferred();
  bool FillBuffer();
  void WriteOut();
  IoResult WriteAtBufferStart(std::span<const std::byte> bytes);
  bool PlaceSystemPosition(std::int32_t position);
  void ReleaseFile();

  FileSystem& fileSystem_;
  WriteBehind* deferred_ = nullptr;
  FillObserver* fillObserver_ = nullptr;
  FileHandle file_ = kNoFile;
  OpenMode mode_ = ModeOpenRead;
  StreamStatus status_ = StreamOk;
  std::int16_t errorDetail_ = 0;

  std::vector<std::byte> buffer_;
  BufferMode bufferMode_ = BufferMode::kEmpty;
  std::int32_t bufferStart_ = 0;     // file position of buffer_[0]
  std::size_t bufferLength_ = 0;     // bytes read, or bytes waiting to be written
  std::size_t cursor_ = 0;           // next byte to read, while reading
  std::int32_t systemPosition_ = 0;  // where the system's file position is; -1: not known
};

}  // namespace kolt

#endif  // KOLT_STREAM_OBJECT_STREAM_H_
