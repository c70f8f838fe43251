// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "support/limited_file_system.h"

#include <unistd.h>

#include <cerrno>

namespace kolt::testing {

FileHandle LimitedFileSystem::Create(const std::string& path, int& error) {
  FileHandle file = FaultyFileSystem::Create(path, error);
  // The path must match as text. Creating it again moves the limit to the new handle, and a failed
  // Create stores whatever handle it returned.
  if (path == path_) limited_ = file;
  return file;
}

IoResult LimitedFileSystem::Write(FileHandle file, std::span<const std::byte> from) {
  if (file != limited_) return FaultyFileSystem::Write(file, from);
  // The system's own file offset tells where the write falls, so earlier writes and seeks need no
  // bookkeeping here.
  return Limited(file, ::lseek(file, 0, SEEK_CUR), from);
}

IoResult LimitedFileSystem::WriteAt(FileHandle file, std::int32_t position,
                                    std::span<const std::byte> from) {
  if (file != limited_) return FaultyFileSystem::WriteAt(file, position, from);
  // The seek goes through the base class, so it is counted and can itself be made to fail.
  if (FaultyFileSystem::Seek(file, position).outcome != IoOutcome::kDone) {
    return {IoOutcome::kRefused, 0, EIO};
  }
  return Limited(file, position, from);
}

IoResult LimitedFileSystem::Limited(FileHandle file, std::int64_t position,
                                    std::span<const std::byte> from) {
  const std::int64_t end = position + static_cast<std::int64_t>(from.size());
  switch (limit_) {
    case WriteLimit::kSpaceEndsAt: {
      // With offset_ 100, 30 bytes at 80 put 20 and fall short, 20 bytes at 80 fit whole, and a
      // write at 100 puts nothing.
      if (position >= offset_) return {IoOutcome::kShort, 0, EFBIG};
      if (end <= offset_) return FaultyFileSystem::Write(file, from);
      IoResult put =
          FaultyFileSystem::Write(file, from.first(static_cast<std::size_t>(offset_ - position)));
      if (put.outcome == IoOutcome::kDone) put.outcome = IoOutcome::kShort;
      return put;
    }
    case WriteLimit::kRefusedAt:
      // With offset_ 100, 20 bytes at 80 end just before it and pass; 21 bytes are refused whole.
      if (position <= offset_ && offset_ < end) return {IoOutcome::kRefused, 0, EIO};
      return FaultyFileSystem::Write(file, from);
  }
  return {IoOutcome::kRefused, 0, EINVAL};
}

}  // namespace kolt::testing
