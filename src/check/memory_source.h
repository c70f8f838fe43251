// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_MEMORY_SOURCE_H_
#define KOLT_CHECK_MEMORY_SOURCE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kolt::check {

// One read-only file held in memory, so that the compiler's own readers can
// read bytes that an editor holds or that were read whole. Every path opens
// the same bytes; nothing can be created or written.
class MemorySource : public FileSystem {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}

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
  std::string_view bytes_;
  std::size_t position_ = 0;
};

}  // namespace kolt::check

#endif  // KOLT_CHECK_MEMORY_SOURCE_H_
