// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "platform/limited_file_system.h"

#include <cerrno>

namespace kolt {

// Makes writes to one chosen file fail by their offset. Creating a file under exactly the path
// string given marks its handle as the limited one, replacing any earlier one, and starts its
// position at 0. Reads, seeks and writes on that handle keep the position current, so a plain
// write can be placed against the limit. Other handles go straight to FaultyFileSystem.
Result<FileHandle> LimitedFileSystem::Track(Result<FileHandle> file, const std::string& path) {
  if (path == path_ && file) {
    limited_ = file.Value();
    position_ = 0;
  }
  return file;
}

Result<FileHandle> LimitedFileSystem::Create(const std::string& path) {
  return Track(FaultyFileSystem::Create(path), path);
}

Result<FileHandle> LimitedFileSystem::CreateNew(const std::string& path) {
  return Track(FaultyFileSystem::CreateNew(path), path);
}

IoResult LimitedFileSystem::Read(FileHandle file, std::span<std::byte> into) {
  IoResult got = FaultyFileSystem::Read(file, into);
  // Count is what really moved, so a short or refused read keeps the position right.
  if (file == limited_) position_ += static_cast<std::int64_t>(got.Count);
  return got;
}

IoResult LimitedFileSystem::Seek(FileHandle file, std::int32_t position) {
  IoResult placed = FaultyFileSystem::Seek(file, position);
  if (file == limited_ && placed.Outcome == IoOutcome::kDone) position_ = position;
  return placed;
}

IoResult LimitedFileSystem::Close(FileHandle file) {
  // The handle is forgotten even if the close fails, since its number may later be given to
  // another file.
  if (file == limited_) limited_ = kNoFile;
  return FaultyFileSystem::Close(file);
}

IoResult LimitedFileSystem::Write(FileHandle file, std::span<const std::byte> from) {
  if (file != limited_) return FaultyFileSystem::Write(file, from);
  return Limited(file, position_, from);
}

IoResult LimitedFileSystem::WriteAt(FileHandle file, std::int32_t position,
                                    std::span<const std::byte> from) {
  if (file != limited_) return FaultyFileSystem::WriteAt(file, position, from);
  // Limited writes at the current position of the file, so the seek must succeed first.
  if (Seek(file, position).Outcome != IoOutcome::kDone) return {IoOutcome::kRefused, 0, EIO};
  return Limited(file, position, from);
}

IoResult LimitedFileSystem::Limited(FileHandle file, std::int64_t position,
                                    std::span<const std::byte> from) {
  const std::int64_t end = position + static_cast<std::int64_t>(from.size());
  IoResult put{IoOutcome::kRefused, 0, EINVAL};
  switch (limit_) {
    case WriteLimit::kSpaceEndsAt:
      // Nothing reaches the file system underneath here, so this write is not counted or logged
      // either.
      if (position >= offset_) return {IoOutcome::kShort, 0, EFBIG};
      if (end <= offset_) {
        put = FaultyFileSystem::Write(file, from);
        break;
      }
      // With the limit at 100, 20 bytes at 90 become a write of 10, reported as kShort with the
      // position at 100.
      put = FaultyFileSystem::Write(file, from.first(static_cast<std::size_t>(offset_ - position)));
      if (put.Outcome == IoOutcome::kDone) put.Outcome = IoOutcome::kShort;
      break;
    case WriteLimit::kRefusedAt:
      // With the offset at 100, a write of bytes 90 to 99 passes and one of 90 to 100 is refused
      // whole.
      if (position <= offset_ && offset_ < end) return {IoOutcome::kRefused, 0, EIO};
      put = FaultyFileSystem::Write(file, from);
      break;
  }
  position_ = position + static_cast<std::int64_t>(put.Count);
  return put;
}

}  // namespace kolt
