// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "platform/bytes_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace kolt {
namespace {

// Serves one block of memory through the file system interface. OpenRead hands out a fixed handle
// and rewinds, Read and Seek then share the single position, and Close frees the handle for
// another open. Calls on a handle check it against the open state first, and refusals carry errno
// values as a real system's would.
IoResult Refused(int error) {
  return {IoOutcome::kRefused, 0, error};
}

}  // namespace

BytesFileSystem::BytesFileSystem(std::span<const unsigned char> bytes) {
  owned_.resize(bytes.size());
  // The guard is for an empty span, whose data pointer may be null, which memcpy does not allow
  // even for zero bytes.
  if (!bytes.empty()) std::memcpy(owned_.data(), bytes.data(), bytes.size());
  bytes_ = owned_;
}

BytesFileSystem::BytesFileSystem(std::span<const unsigned char> bytes, View)
    : bytes_(std::as_bytes(bytes)) {}

bool BytesFileSystem::QueryAttributes(const std::string& path) {
  return path == kBytesFileName;
}

FileHandle BytesFileSystem::OpenRead(const std::string& path, int& error) {
  if (path != kBytesFileName) {
    error = ENOENT;
    return kNoFile;
  }
  // There is one position for the whole object, so a second reader would disturb the first; the
  // file must be closed before it is opened again.
  if (open_) {
    error = EBUSY;
    return kNoFile;
  }
  open_ = true;
  position_ = 0;
  return kHandle;
}

FileHandle BytesFileSystem::Create(const std::string&, int& error) {
  error = EROFS;
  return kNoFile;
}

IoResult BytesFileSystem::Read(FileHandle file, std::span<std::byte> into) {
  if (!IsOpen(file)) return Refused(EBADF);
  // At or beyond the end this gives 0, which avoids wrapping the unsigned subtraction; the read
  // then succeeds with no bytes. Near the end it is cut short: position 90 of 100 with room for 32
  // gives 10.
  std::size_t count =
      position_ < bytes_.size() ? std::min(into.size(), bytes_.size() - position_) : 0;
  if (count > 0) std::memcpy(into.data(), bytes_.data() + position_, count);
  position_ += count;
  return {IoOutcome::kDone, count, 0};
}

IoResult BytesFileSystem::Write(FileHandle, std::span<const std::byte>) {
  // The only handle is open for reading, and POSIX reports a write to such a handle as EBADF.
  return Refused(EBADF);
}

IoResult BytesFileSystem::Seek(FileHandle file, std::int32_t position) {
  if (!IsOpen(file)) return Refused(EBADF);
  if (position < 0) return Refused(EINVAL);
  // A position beyond the end is accepted; the next Read then finds nothing.
  position_ = static_cast<std::size_t>(position);
  return {};
}

IoResult BytesFileSystem::Size(FileHandle file, std::int32_t& size) {
  if (!IsOpen(file)) return Refused(EBADF);
  // Positions are 32-bit: a longer file is refused as the real one is.
  if (bytes_.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return Refused(EFBIG);
  }
  size = static_cast<std::int32_t>(bytes_.size());
  return {};
}

bool BytesFileSystem::IsRegularFile(FileHandle file) {
  return IsOpen(file);
}

IoResult BytesFileSystem::Truncate(FileHandle) {
  return Refused(EBADF);
}

IoResult BytesFileSystem::Close(FileHandle file) {
  if (!IsOpen(file)) return Refused(EBADF);
  open_ = false;
  return {};
}

int BytesFileSystem::Remove(const std::string&) {
  return EROFS;
}

std::vector<std::string> BytesFileSystem::ListDirectory(const std::string&) {
  return {};
}

bool BytesFileSystem::SameFile(const std::string& a, const std::string& b) {
  // Compares names alone, so it holds whether or not the file is open.
  return a == kBytesFileName && b == kBytesFileName;
}

}  // namespace kolt
