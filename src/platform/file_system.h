// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_FILE_SYSTEM_H_
#define KOLT_PLATFORM_FILE_SYSTEM_H_

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "platform/mapped_file.h"

namespace kolt {

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// How an operation on an open file ended.
enum class IoOutcome {
  kDone,     // the whole request was carried out (a read may still return fewer bytes)
  kRefused,  // the system refused the operation
  kShort,    // a write put fewer bytes on the disk than asked: the disk is full
};

struct IoResult {
  IoOutcome Outcome = IoOutcome::kDone;
  std::size_t Count = 0;  // bytes moved
  int SystemError = 0;    // the system's error code when not kDone, else 0
};

// What a path names.
enum class PathKind {
  kNothing,    // nothing, or nothing that can be reached
  kFile,       // a regular file
  kDirectory,  // a directory
  kLink,       // a symbolic link (only when links are not followed)
  kOther,      // a device, a pipe, a socket
};

// A file made under a new name that no other file had: its path and its
// handle, open for reading and writing.
struct TemporaryFile {
  std::string Path;
  FileHandle Handle = kNoFile;
};

// Why a file could not be opened or created: kCannotOpen with the system's
// code.
inline Status CannotOpen(int error) {
  return SystemStatus(StatusCode::kCannotOpen, error);
}

// The file operations the streams and the driver need, in the terms the rest
// of the program thinks in: positions are 32-bit, a directory cannot be opened
// as a file, a full disk is a short write. This is the one place that knows
// POSIX; tests replace it to make any single operation fail.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The attribute query of the existence test: true when the path names
  // anything at all, a directory included.
  virtual bool QueryAttributes(const std::string& path) = 0;

  // Open an existing file read-only, or create (truncate) one for reading and
  // writing. A created file is locked against other processes creating it
  // until it is closed: Create waits for the lock before it truncates. A
  // failure is kCannotOpen with the system's code.
  virtual Result<FileHandle> OpenRead(const std::string& path) = 0;
  virtual Result<FileHandle> Create(const std::string& path) = 0;
  // Creates a file for reading and writing that must not exist yet, so that
  // no other file is ever truncated by it.
  virtual Result<FileHandle> CreateNew(const std::string& path) {
    if (QueryAttributes(path)) return CannotOpen(EEXIST);
    return Create(path);
  }

  virtual IoResult Read(FileHandle file, std::span<std::byte> into) = 0;
  virtual IoResult Write(FileHandle file, std::span<const std::byte> from) = 0;
  // Moves the file's position to an absolute offset, at most 2^31 - 1.
  virtual IoResult Seek(FileHandle file, std::int32_t position) = 0;
  // Writes at an absolute offset in one call, where Seek and Write would
  // take two. Where the file's position is afterwards is not said. The
  // default seeks and writes.
  virtual IoResult WriteAt(FileHandle file, std::int32_t position,
                           std::span<const std::byte> from) {
    IoResult placed = Seek(file, position);
    return placed.Outcome == IoOutcome::kDone ? Write(file, from) : placed;
  }
  // Reads at an absolute offset in one call, where Seek and Read would take
  // two. Where the file's position is afterwards is not said. The default
  // seeks and reads.
  virtual IoResult ReadAt(FileHandle file, std::int32_t position, std::span<std::byte> into) {
    IoResult placed = Seek(file, position);
    return placed.Outcome == IoOutcome::kDone ? Read(file, into) : placed;
  }
  // The file's length; lengths beyond 2^31 - 1 are refused.
  virtual IoResult Size(FileHandle file, std::int32_t& size) = 0;
  // False for a pipe, a device or anything else that cannot be read twice.
  virtual bool IsRegularFile(FileHandle file) = 0;
  // Cuts the file at its current position.
  virtual IoResult Truncate(FileHandle file) = 0;
  virtual IoResult Close(FileHandle file) = 0;
  // Deletes a file by name; a failure is kCannotWrite with the system's
  // error code.
  virtual Status Remove(const std::string& path) = 0;
  // Gives a file another name in one step, replacing whatever had that
  // name; a failure is kCannotWrite with the system's error code.
  virtual Status Rename(const std::string& from, const std::string& to);

  // Names in a directory ("" for the current one), for finding a file whose
  // name differs only in letter case. Empty when the directory cannot be read.
  virtual std::vector<std::string> ListDirectory(const std::string& directory) = 0;
  // True when both paths exist and name the same file (links included).
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;

  // What the path names, following links or (followLinks false) not.
  virtual PathKind KindOf(const std::string& path, bool followLinks);
  // The path with every link, "." and ".." resolved, of something that exists.
  virtual Result<std::string> ResolvedPath(const std::string& path);
  // Makes one directory, which must not exist yet (kCannotWrite with EEXIST
  // when it does); the directory above it must.
  virtual Status MakeDirectory(const std::string& path);
  // Removes an empty directory.
  virtual Status RemoveDirectory(const std::string& path);
  // The whole file's bytes, readable in memory for as long as the result
  // lives; a directory is refused with EISDIR.
  virtual Result<MappedFile> Map(const std::string& path);
  // Whether an open handle is a terminal.
  virtual bool IsTerminal(FileHandle file);

  // A new file beside `target`, in the same directory so that a rename onto
  // `target` stays on one file system and takes one step: a hidden name
  // ".NAME.TAG-XXXXXX" (NAME the target's last part, XXXXXX chosen here)
  // that did not exist, made with CreateNew. The caller closes it, and
  // renames or removes it.
  Result<TemporaryFile> CreateTemporaryFile(const std::string& target, std::string_view tag);
  // The same for a new, empty directory, made with MakeDirectory.
  Result<std::string> CreateTemporaryDirectory(const std::string& target, std::string_view tag);
  // Removes a file, or a directory with everything in it; links are removed,
  // never followed. Nothing there is no failure.
  Status RemoveTree(const std::string& path);
};

// The real file system of this process.
FileSystem& PosixFileSystem();

}  // namespace kolt

#endif  // KOLT_PLATFORM_FILE_SYSTEM_H_
