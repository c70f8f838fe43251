// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_SUPPORT_UNCOUNTED_FILE_SYSTEM_H_
#define KOLT_TESTS_SUPPORT_UNCOUNTED_FILE_SYSTEM_H_

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kolt::testing {

// Another file system whose calls allocate outside what AllocationFaults
// counts, so that a run on a file system in memory (or behind a decorator
// that logs) counts and fails the allocations the real one would: the
// program's own, not those of the disk standing in for the kernel.
class UncountedFileSystem : public FileSystem {
 public:
  explicit UncountedFileSystem(FileSystem& inner) : inner_(inner) {}

  bool QueryAttributes(const std::string& path) override;
  Result<FileHandle> OpenRead(const std::string& path) override;
  Result<FileHandle> Create(const std::string& path) override;
  Result<FileHandle> CreateNew(const std::string& path) override;
  IoResult Read(FileHandle file, std::span<std::byte> into) override;
  IoResult Write(FileHandle file, std::span<const std::byte> from) override;
  IoResult Seek(FileHandle file, std::int32_t position) override;
  IoResult WriteAt(FileHandle file, std::int32_t position,
                   std::span<const std::byte> from) override;
  IoResult ReadAt(FileHandle file, std::int32_t position, std::span<std::byte> into) override;
  IoResult Size(FileHandle file, std::int32_t& size) override;
  bool IsRegularFile(FileHandle file) override;
  IoResult Truncate(FileHandle file) override;
  IoResult Close(FileHandle file) override;
  Status Remove(const std::string& path) override;
  Status Rename(const std::string& from, const std::string& to) override;
  std::vector<std::string> ListDirectory(const std::string& directory) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  PathKind KindOf(const std::string& path, bool followLinks) override;
  Result<std::string> ResolvedPath(const std::string& path) override;
  Status MakeDirectory(const std::string& path) override;
  Status RemoveDirectory(const std::string& path) override;
  Result<MappedFile> Map(const std::string& path) override;
  bool IsTerminal(FileHandle file) override;

 private:
  FileSystem& inner_;
};

}  // namespace kolt::testing

#endif  // KOLT_TESTS_SUPPORT_UNCOUNTED_FILE_SYSTEM_H_
