// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_MEMORY_FILE_SYSTEM_H_
#define KOLT_PLATFORM_MEMORY_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kolt {

// A file system that lives in memory: a fuzz target runs thousands of
// compilations a second without touching the disk. Files are flat names;
// there are no directories. It behaves like the real one where the program
// can tell: a read-only file refuses writes, a removed file stays readable
// through handles still open on it, an unknown handle is refused.
class MemoryFileSystem : public FileSystem {
 public:
  void Put(const std::string& path, std::string_view bytes);
  // A file that reads like a pipe: at most `chunk` bytes a read, no seeking,
  // no size, and not a regular file.
  void PutPipe(const std::string& path, std::string_view bytes, std::size_t chunk);
  // Writes to the file of that name, once it is created, fail where the
  // space ends at `offset`: one that starts there or beyond puts nothing,
  // one that crosses it puts what fits; both fall short.
  void LimitSpace(const std::string& path, std::size_t offset) { spaceLimits_[path] = offset; }
  // The file's bytes, if it exists.
  std::optional<std::string> Contents(const std::string& path) const;
  // Handles not closed yet.
  std::size_t OpenCount() const { return open_.size(); }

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
  struct OpenFile {
    std::shared_ptr<std::string> bytes;
    std::size_t position = 0;
    bool writable = false;
    std::size_t pipeChunk = 0;  // 0: a regular file
    std::size_t spaceEnd = static_cast<std::size_t>(-1);
  };

  FileHandle Adopt(const std::string& path, bool writable);
  OpenFile* Find(FileHandle file);

  std::map<std::string, std::shared_ptr<std::string>> files_;
  std::map<std::string, std::size_t> pipeChunks_;
  std::map<std::string, std::size_t> spaceLimits_;
  std::map<FileHandle, OpenFile> open_;
  FileHandle nextHandle_ = 3;
};

}  // namespace kolt

#endif  // KOLT_PLATFORM_MEMORY_FILE_SYSTEM_H_
