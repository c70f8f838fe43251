// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/mapped_file.h"

namespace kolt {

// Maps a whole file read-only into memory and owns the mapping until it is destroyed or assigned
// over. Map opens, sizes and maps the file, and on failure hands an errno value back through
// `error`. A move leaves its source with a null address and size 0, so one mapping is not unmapped
// twice.
std::optional<MappedFile> MappedFile::Map(const std::string& path, int& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    // fstat succeeds on a directory and sets no errno, so EISDIR is given for it.
    error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    return std::nullopt;
  }
  auto size = static_cast<std::size_t>(info.st_size);
  void* address = nullptr;
  // mmap refuses length 0, so an empty file keeps a null address, which the destructor skips.
  if (size > 0) {
    address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (address == MAP_FAILED) {
      // Kept before close, which may change errno.
      error = errno;
      ::close(fd);
      return std::nullopt;
    }
  }
  // The mapping keeps the file; the descriptor is no longer needed.
  ::close(fd);
  return MappedFile(address, size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : address_(std::exchange(other.address_, nullptr)), size_(std::exchange(other.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    if (address_ != nullptr) ::munmap(address_, size_);
    address_ = std::exchange(other.address_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() {
  if (address_ != nullptr) ::munmap(address_, size_);
}

std::span<const unsigned char> MappedFile::Bytes() const {
  return {static_cast<const unsigned char*>(address_), size_};
}

}  // namespace kolt
