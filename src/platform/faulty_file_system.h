// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_FAULTY_FILE_SYSTEM_H_
#define KOLT_PLATFORM_FAULTY_FILE_SYSTEM_H_

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace kolt {

// The operations a FaultyFileSystem counts and can make fail.
enum class FileOperation {
  kQuery,  // QueryAttributes
  kOpen,   // OpenRead
  kCreate,
  kRead,
  kWrite,
  kSeek,
  kSize,
  kTruncate,
  kClose,
  kRemove,
  kRename,
  kMakeDirectory,
  kRemoveDirectory,
  kMap,
};

enum class FaultKind {
  // The system refuses: nothing is done, the call reports `error`.
  kRefused,
  // Half of the bytes asked for are moved (a read or a write), and a write
  // reports that it fell short. Other operations are refused.
  kShort,
  // A write moves nothing and reports ENOSPC. Other operations are refused
  // with ENOSPC.
  kDiskFull,
};

// One call that a FaultyFileSystem saw, with the file it concerned: the path
// named, or the path a handle was opened on.
struct FileCall {
  FileOperation Operation;
  std::string Path;
  bool Failed = false;
};

struct Fault {
  FileOperation Operation = FileOperation::kWrite;
  int Call = 1;  // which call of the operation fails, counting from 1
  FaultKind Kind = FaultKind::kRefused;
  int Error = EIO;
  bool LaterCallsToo = false;  // every call after it fails the same way
};

// A FileSystem that passes every call on to another (the real one by
// default) and counts them, except the calls chosen to fail. A failed close
// still closes the file underneath, so a test leaks nothing.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner = PosixFileSystem()) : inner_(inner) {}

  void Inject(const Fault& fault) { faults_.push_back(fault); }
  // How many calls of the operation were made, failed ones included.
  int Calls(FileOperation operation) const;
  // Every counted call in the order made.
  const std::vector<FileCall>& CallLog() const { return log_; }

  bool QueryAttributes(const std::string& path) override;
  Result<FileHandle> OpenRead(const std::string& path) override;
  Result<FileHandle> Create(const std::string& path) override;
  // Counted as a kCreate.
  Result<FileHandle> CreateNew(const std::string& path) override;
  IoResult Read(FileHandle file, std::span<std::byte> into) override;
  IoResult Write(FileHandle file, std::span<const std::byte> from) override;
  IoResult Seek(FileHandle file, std::int32_t position) override;
  IoResult Size(FileHandle file, std::int32_t& size) override;
  bool IsRegularFile(FileHandle file) override { return inner_.IsRegularFile(file); }
  IoResult Truncate(FileHandle file) override;
  IoResult Close(FileHandle file) override;
  Status Remove(const std::string& path) override;
  Status Rename(const std::string& from, const std::string& to) override;
  std::vector<std::string> ListDirectory(const std::string& directory) override {
    return inner_.ListDirectory(directory);
  }
  bool SameFile(const std::string& a, const std::string& b) override {
    return inner_.SameFile(a, b);
  }
  PathKind KindOf(const std::string& path, bool followLinks) override {
    return inner_.KindOf(path, followLinks);
  }
  Result<std::string> ResolvedPath(const std::string& path) override {
    return inner_.ResolvedPath(path);
  }
  Status MakeDirectory(const std::string& path) override;
  Status RemoveDirectory(const std::string& path) override;
  Result<MappedFile> Map(const std::string& path) override;
  bool IsTerminal(FileHandle file) override { return inner_.IsTerminal(file); }

 private:
  // Counts and logs the call; the fault it is to suffer, if any.
  const Fault* Count(FileOperation operation, const std::string& path);
  const Fault* Count(FileOperation operation, FileHandle file);
  // Remembers the path of a handle just opened.
  Result<FileHandle> Opened(Result<FileHandle> file, const std::string& path);
  // The result of an operation that is refused outright.
  static IoResult Refusal(const Fault& fault);

  FileSystem& inner_;
  std::vector<Fault> faults_;
  std::map<FileOperation, int> calls_;
  std::vector<FileCall> log_;
  std::map<FileHandle, std::string> paths_;
};

}  // namespace kolt

#endif  // KOLT_PLATFORM_FAULTY_FILE_SYSTEM_H_
