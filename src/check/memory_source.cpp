// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/memory_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kolt::check {
namespace {

// Serves a view of bytes as a file with a single read position: OpenRead rewinds it, Seek sets it
// and Read advances it. Handles and paths are ignored, so opening again also moves the position
// for whoever opened before. The bytes are not owned and must outlive the object.
constexpr FileHandle kTheFile = 3;

IoResult Refused() {
  return IoResult{.outcome = IoOutcome::kRefused, .count = 0, .systemError = EROFS};
}

}  // namespace

bool MemorySource::QueryAttributes(const std::string&) {
  return true;
}

FileHandle MemorySource::OpenRead(const std::string&, int& error) {
  error = 0;
  position_ = 0;
  return kTheFile;
}

FileHandle MemorySource::Create(const std::string&, int& error) {
  error = EROFS;
  return kNoFile;
}

IoResult MemorySource::Read(FileHandle, std::span<std::byte> into) {
  // The inner min keeps the subtraction from wrapping after a seek past the end: 10 bytes at
  // position 12 leave 10 - 10 = 0 to read, a done read of no bytes.
  std::size_t count = std::min(into.size(), bytes_.size() - std::min(position_, bytes_.size()));
  if (count > 0) std::memcpy(into.data(), bytes_.data() + position_, count);
  position_ += count;
  return IoResult{.outcome = IoOutcome::kDone, .count = count, .systemError = 0};
}

IoResult MemorySource::Write(FileHandle, std::span<const std::byte>) {
  return Refused();
}

IoResult MemorySource::Seek(FileHandle, std::int32_t position) {
  // A negative position is raised to 0, since the cast would make it huge.
  position_ = static_cast<std::size_t>(std::max(position, std::int32_t{0}));
  return {};
}

IoResult MemorySource::Size(FileHandle, std::int32_t& size) {
  size = static_cast<std::int32_t>(bytes_.size());
  return {};
}

bool MemorySource::IsRegularFile(FileHandle) {
  return true;
}

IoResult MemorySource::Truncate(FileHandle) {
  return Refused();
}

IoResult MemorySource::Close(FileHandle) {
  return {};
}

int MemorySource::Remove(const std::string&) {
  return EROFS;
}

std::vector<std::string> MemorySource::ListDirectory(const std::string&) {
  return {};
}

bool MemorySource::SameFile(const std::string&, const std::string&) {
  return false;
}

}  // namespace kolt::check
