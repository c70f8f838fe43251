// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_BYTES_FILE_SYSTEM_H_
#define KOLT_PLATFORM_BYTES_FILE_SYSTEM_H_

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kolt {

// A file system that holds one read-only file, kept in memory, under the
// name kBytesFileName: what lets the reader read a help file that a program
// holds in memory, or one mapped into memory. Everything but opening,
// reading, seeking, asking the size and closing is refused.
class BytesFileSystem : public FileSystem {
 public:
  static constexpr const char* kBytesFileName = "help file in memory";

  // A copy of the bytes.
  explicit BytesFileSystem(std::span<const unsigned char> bytes);
  // The bytes where they are, which must outlive the file system: a mapped
  // file is read without a copy.
  struct View {};
  BytesFileSystem(std::span<const unsigned char> bytes, View);
  BytesFileSystem(const BytesFileSystem&) = delete;
  BytesFileSystem& operator=(const BytesFileSystem&) = delete;

  bool QueryAttributes(const std::string& path) override;
  FileHandle OpenRead(const std::string& path, int& error) override;
  FileHandle Create(const std::string& path, int& error) override;
  IoResult Read(FileHandle file, std::span<std::byte> into) override;
  IoResult Write(FileHandle file, std::span<const std::byte> from) override;
  IoResult Seek(FileHandle file, std::int32_t position) override;
  IoResult Size(FileHandle file, std::int32_t& size) override;
  bool IsRegularFile(FileHandle file) override;
  IoResult Truncate(FileHandle file) override;
  IoResult Close(FileHandle file) override;
  int Remove(const std::string& path) override;
  std::vector<std::string> ListDirectory(const std::string& directory) override;
  bool SameFile(const std::string& a, const std::string& b) override;

 private:
  static constexpr FileHandle kHandle = 3;

  bool IsOpen(FileHandle file) const { return open_ && file == kHandle; }

  std::vector<std::byte> owned_;
  std::span<const std::byte> bytes_;
  std::size_t position_ = 0;
  bool open_ = false;
};

}  // namespace kolt

#endif  // KOLT_PLATFORM_BYTES_FILE_SYSTEM_H_
