// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_LIMITED_FILE_SYSTEM_H_
#define KOLT_PLATFORM_LIMITED_FILE_SYSTEM_H_

#include <cstdint>
#include <string>

#include "platform/faulty_file_system.h"

namespace kolt {

// Where the writes of one file begin to fail.
enum class WriteLimit {
  // The disk ends at the offset, as under a file size limit: a write that
  // starts there or beyond puts nothing and fails, one that crosses it puts
  // what fits and falls short.
  kSpaceEndsAt,
  // A write that covers the offset's byte is refused and puts nothing.
  kRefusedAt,
};

// Another file system (the real one by default, counted as FaultyFileSystem
// counts) in which the writes of the file created at `path` fail by where
// they fall in the file, not by how many came before: the same bytes fail
// however they are split into writes. The space running out of a disk, or
// a file size limit, in front of any file system.
class LimitedFileSystem : public FaultyFileSystem {
 public:
  LimitedFileSystem(std::string path, WriteLimit limit, std::int64_t offset,
                    FileSystem& inner = PosixFileSystem())
      : FaultyFileSystem(inner), path_(std::move(path)), limit_(limit), offset_(offset) {}

  Result<FileHandle> Create(const std::string& path) override;
  Result<FileHandle> CreateNew(const std::string& path) override;
  IoResult Read(FileHandle file, std::span<std::byte> into) override;
  IoResult Write(FileHandle file, std::span<const std::byte> from) override;
  IoResult WriteAt(FileHandle file, std::int32_t position,
                   std::span<const std::byte> from) override;
  IoResult Seek(FileHandle file, std::int32_t position) override;
  IoResult Close(FileHandle file) override;

 private:
  Result<FileHandle> Track(Result<FileHandle> file, const std::string& path);
  IoResult Limited(FileHandle file, std::int64_t position, std::span<const std::byte> from);

  std::string path_;
  WriteLimit limit_;
  std::int64_t offset_;
  FileHandle limited_ = kNoFile;
  std::int64_t position_ = 0;  // the limited file's, kept here for any file system
};

}  // namespace kolt

#endif  // KOLT_PLATFORM_LIMITED_FILE_SYSTEM_H_
