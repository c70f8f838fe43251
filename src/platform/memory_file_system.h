// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_MEMORY_FILE_SYSTEM_H_
#define KOLT_PLATFORM_MEMORY_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace kolt {

// A file system that lives in memory, with folders: a fuzz target runs
// thousands of compilations a second without touching the disk, a test sees
// every byte a program leaves, and a tool reads bytes it holds as a file.
// It behaves like the real one where the program can tell: a file is made
// only in a folder that exists, a handle opened for reading refuses writes,
// a removed file stays readable through handles still open on it, a rename
// replaces a file or an empty folder in one step, an unknown handle is
// refused. Paths are split at "/"; "." and ".." are followed as the real
// one follows them; a path that starts with "/" starts at the same root as
// one that does not. There are no links and no terminals. FaultyFileSystem
// and LimitedFileSystem put faults and a full disk in front of it.
class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem() = default;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  // A file holding a copy of the bytes; the folders above it are made.
  void Put(const std::string& path, std::string_view bytes);
  // A read-only file whose bytes stay where they are and must outlive the
  // file system: a mapped file or a buffer an editor holds, read without a
  // copy.
  void PutView(const std::string& path, std::span<const unsigned char> bytes);
  void PutView(const std::string& path, std::string_view bytes);
  // A file that reads like a pipe: at most `chunk` bytes a read, no seeking,
  // no size, and not a regular file.
  void PutPipe(const std::string& path, std::string_view bytes, std::size_t chunk);
  // A folder and the folders above it.
  void PutFolder(const std::string& path);
  // The file's bytes, if it exists.
  std::optional<std::string> Contents(const std::string& path) const;
  // The file's bytes moved out, without a copy, and the file removed; the
  // bytes are copied where a handle still reads them or they are a view.
  std::optional<std::string> Take(const std::string& path);
  // Handles not closed yet.
  std::size_t OpenCount() const { return open_.size(); }

  bool QueryAttributes(const std::string& path) override;
  Result<FileHandle> OpenRead(const std::string& path) override;
  Result<FileHandle> Create(const std::string& path) override;
  Result<FileHandle> CreateNew(const std::string& path) override;
  IoResult Read(FileHandle file, std::span<std::byte> into) override;
  IoResult Write(FileHandle file, std::span<const std::byte> from) override;
  IoResult Seek(FileHandle file, std::int32_t position) override;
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

 private:
  // A file's bytes, shared by its name and the handles open on it.
  struct FileData {
    std::string Owned;
    std::string_view View;  // the bytes of a read-only file kept elsewhere
    bool ReadOnly = false;
    std::size_t PipeChunk = 0;  // 0: a regular file

    std::string_view Bytes() const { return ReadOnly ? View : std::string_view(Owned); }
  };
  // What a name holds: a file (data set) or a folder (no data).
  struct PathEntry {
    std::shared_ptr<FileData> Data;
    bool IsFolder() const { return Data == nullptr; }
  };
  struct OpenFile {
    std::shared_ptr<FileData> Data;
    std::size_t Position = 0;
    bool Writable = false;
  };

  // The key of a path: its parts below the root joined by "/" ("" for the
  // root itself), with every folder on the way checked; when a folder on
  // the way is missing or a file, `code` with the system's error code.
  Result<std::string> Resolve(const std::string& path, StatusCode code) const;
  const PathEntry* Lookup(const std::string& key) const;
  // The key of the folder that holds `key`.
  static std::string FolderOf(const std::string& key);
  bool HasEntriesBelow(const std::string& key) const;
  void PutEntry(const std::string& path, std::shared_ptr<FileData> data);
  FileHandle Adopt(std::shared_ptr<FileData> data, bool writable);
  OpenFile* Find(FileHandle file);

  std::map<std::string, PathEntry> entries_;  // the root is always a folder
  std::map<FileHandle, OpenFile> open_;
  FileHandle nextHandle_ = 3;
};

}  // namespace kolt

#endif  // KOLT_PLATFORM_MEMORY_FILE_SYSTEM_H_
