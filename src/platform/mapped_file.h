// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_MAPPED_FILE_H_
#define KOLT_PLATFORM_MAPPED_FILE_H_

#include <memory>
#include <span>

namespace kolt {

// A file's bytes made readable in memory without reading them first: a real
// file is mapped read-only (a page is read when it is first touched, and the
// system may drop it again), a file held in memory is shared. The file must
// not be cut shorter while it is mapped. Moves and copies share the bytes,
// which stay until the last one goes.
class MappedFile {
 public:
  MappedFile() = default;
  // The bytes, kept valid for as long as `keeper` lives.
  MappedFile(std::span<const unsigned char> bytes, std::shared_ptr<const void> keeper)
      : bytes_(bytes), keeper_(std::move(keeper)) {}

  std::span<const unsigned char> Bytes() const { return bytes_; }

 private:
  std::span<const unsigned char> bytes_;
  std::shared_ptr<const void> keeper_;
};

}  // namespace kolt

#endif  // KOLT_PLATFORM_MAPPED_FILE_H_
