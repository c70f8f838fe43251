// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_SUPPORT_LIMITED_FILE_SYSTEM_H_
#define KOLT_TESTS_SUPPORT_LIMITED_FILE_SYSTEM_H_

#include <cstdint>
#include <string>

#include "support/faulty_file_system.h"

namespace kolt::testing {

// Where the writes of one file begin to fail.
enum class WriteLimit {
  // The disk ends at the offset, as under a file size limit: a write that
  // starts there or beyond puts nothing and fails, one that crosses it puts
  // what fits and falls short.
  kSpaceEndsAt,
  // A write that covers the offset's byte is refused and puts nothing.
  kRefusedAt,
};

// The real file system (counted, as FaultyFileSystem counts), in which the
// writes of the file at `path` fail by where they fall in the file, not by
// how many came before: the same bytes fail however they are split into
// writes.
class LimitedFileSystem : public FaultyFileSystem {
 public:
  LimitedFileSystem(std::string path, WriteLimit limit, std::int64_t offset)
      : path_(std::move(path)), limit_(limit), offset_(offset) {}

  FileHandle Create(const std::string& path, int& error) override;
  IoResult Write(FileHandle file, std::span<const std::byte> from) override;
  IoResult WriteAt(FileHandle file, std::int32_t position,
                   std::span<const std::byte> from) override;

 private:
  IoResult Limited(FileHandle file, std::int64_t position, std::span<const std::byte> from);

  std::string path_;
  WriteLimit limit_;
  std::int64_t offset_;
  FileHandle limited_ = kNoFile;
};

}  // namespace kolt::testing

#endif  // KOLT_TESTS_SUPPORT_LIMITED_FILE_SYSTEM_H_
