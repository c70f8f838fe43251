// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_MAPPED_FILE_H_
#define KOLT_PLATFORM_MAPPED_FILE_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace kolt {

// A file's bytes mapped read-only into memory rather than copied: a page is
// read when it is first touched, and the system may drop it again. The
// file must not be cut shorter while it is mapped.
class MappedFile {
 public:
  // The whole file, or none with the system's error code (a directory is
  // refused with EISDIR). An empty file maps to no bytes.
  static std::optional<MappedFile> Map(const std::string& path, int& error);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::span<const unsigned char> Bytes() const;

 private:
  MappedFile(void* address, std::size_t size) : address_(address), size_(size) {}

  void* address_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace kolt

#endif  // KOLT_PLATFORM_MAPPED_FILE_H_
