// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

#include "platform/file_system.h"

namespace kolt {
namespace {

constexpr off_t kLargestPosition = std::numeric_limits<std::int32_t>::max();

IoResult Refused(int error) {
  return {IoOutcome::kRefused, 0, error};
}

// A full disk shows as a short write, whether it let some bytes through or none.
IoResult WriteOutcome(ssize_t put, std::span<const std::byte> from) {
  if (put < 0) {
    if (errno == ENOSPC || errno == EFBIG) return {IoOutcome::kShort, 0, errno};
    return Refused(errno);
  }
  auto count = static_cast<std::size_t>(put);
  if (count < from.size()) return {IoOutcome::kShort, count, 0};
  return {IoOutcome::kDone, count, 0};
}

// An interrupted call is retried; nothing else is.
template <typename Call>
auto Retry(Call call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result < 0 && errno == EINTR);
  return result;
}

// Waits for an exclusive lock on the whole file, held until the descriptor
// is closed. A file system that cannot lock is written unlocked, as it was
// before locking existed; 0 or the system's error code.
int LockExclusively(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (Retry([&] { return ::fcntl(fd, F_SETLKW, &whole); }) == 0) return 0;
  if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP || errno == ENOSYS) return 0;
  return errno;
}

// Whether the path still names the file that `opened` describes.
bool StillNamed(const std::string& path, const struct stat& opened) {
  struct stat now {};
  if (::stat(path.c_str(), &now) != 0) return errno != ENOENT;
  return now.st_dev == opened.st_dev && now.st_ino == opened.st_ino;
}

PathKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathKind::kFile;
  if (S_ISDIR(mode)) return PathKind::kDirectory;
  if (S_ISLNK(mode)) return PathKind::kLink;
  return PathKind::kOther;
}

// Maps the open file `fd`, which it closes: the mapping keeps the file.
Result<MappedFile> MapDescriptor(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    ::close(fd);
    return SystemStatus(StatusCode::kCannotOpen, error);
  }
  auto size = static_cast<std::size_t>(info.st_size);
  if (size == 0) {
    ::close(fd);
    return MappedFile();
  }
  void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  int error = errno;
  ::close(fd);
  if (address == MAP_FAILED) return SystemStatus(StatusCode::kCannotRead, error);
  std::shared_ptr<const void> keeper(address, [size](const void* mapped) {
    ::munmap(const_cast<void*>(mapped), size);  // NOLINT: munmap takes no const pointer
  });
  return MappedFile({static_cast<const unsigned char*>(address), size}, std::move(keeper));
}

class Posix final : public FileSystem {
 public:
  bool QueryAttributes(const std::string& path) override {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
  }

  Result<FileHandle> OpenRead(const std::string& path) override {
    int fd = Retry([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) return CannotOpen(errno);
    // POSIX opens a directory for reading; the program's files never are one.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
      ::close(fd);
      return CannotOpen(EISDIR);
    }
    return fd;
  }

  // The file is opened without truncating it, locked, and only then
  // emptied: a second run writing the same file waits here until the first
  // has closed it, instead of cutting the file under it.
  Result<FileHandle> Create(const std::string& path) override {
    for (;;) {
      int fd = Retry([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666); });
      if (fd < 0) return CannotOpen(errno);
      struct stat info {};
      if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fd;  // a device or a pipe
      int error = LockExclusively(fd);
      // The run that held the lock may have deleted or replaced the file
      // meanwhile; writing to what is no longer under the name would be lost.
      if (error == 0 && !StillNamed(path, info)) {
        ::close(fd);
        continue;
      }
      if (error == 0 && ::ftruncate(fd, 0) != 0) error = errno;
      if (error != 0) {
        ::close(fd);
        return CannotOpen(error);
      }
      return fd;
    }
  }

  Result<FileHandle> CreateNew(const std::string& path) override {
    int fd =
        Retry([&] { return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666); });
    if (fd < 0) return CannotOpen(errno);
    return fd;
  }

  IoResult Read(FileHandle file, std::span<std::byte> into) override {
    ssize_t got = Retry([&] { return ::read(file, into.data(), into.size()); });
    if (got < 0) return Refused(errno);
    return {IoOutcome::kDone, static_cast<std::size_t>(got), 0};
  }

  IoResult ReadAt(FileHandle file, std::int32_t position, std::span<std::byte> into) override {
    if (position < 0) return Refused(EINVAL);
    ssize_t got = Retry([&] { return ::pread(file, into.data(), into.size(), position); });
    if (got < 0) return Refused(errno);
    return {IoOutcome::kDone, static_cast<std::size_t>(got), 0};
  }

  IoResult Write(FileHandle file, std::span<const std::byte> from) override {
    return WriteOutcome(Retry([&] { return ::write(file, from.data(), from.size()); }), from);
  }

  IoResult WriteAt(FileHandle file, std::int32_t position,
                   std::span<const std::byte> from) override {
    if (position < 0) return Refused(EINVAL);
    return WriteOutcome(Retry([&] { return ::pwrite(file, from.data(), from.size(), position); }),
                        from);
  }

  IoResult Seek(FileHandle file, std::int32_t position) override {
    if (position < 0) return Refused(EINVAL);
    if (::lseek(file, position, SEEK_SET) < 0) return Refused(errno);
    return {};
  }

  IoResult Size(FileHandle file, std::int32_t& size) override {
    struct stat info {};
    if (::fstat(file, &info) != 0) return Refused(errno);
    if (info.st_size > kLargestPosition) return Refused(EOVERFLOW);
    size = static_cast<std::int32_t>(info.st_size);
    return {};
  }

  bool IsRegularFile(FileHandle file) override {
    struct stat info {};
    return ::fstat(file, &info) == 0 && S_ISREG(info.st_mode);
  }

  IoResult Truncate(FileHandle file) override {
    off_t here = ::lseek(file, 0, SEEK_CUR);
    if (here < 0 || ::ftruncate(file, here) != 0) return Refused(errno);
    return {};
  }

  IoResult Close(FileHandle file) override {
    // close(2) is not retried on EINTR: the descriptor is gone either way.
    if (::close(file) != 0 && errno != EINTR) return Refused(errno);
    return {};
  }

  Status Remove(const std::string& path) override {
    return StatusFromError(StatusCode::kCannotWrite, ::unlink(path.c_str()) == 0 ? 0 : errno);
  }

  Status Rename(const std::string& from, const std::string& to) override {
    return StatusFromError(StatusCode::kCannotWrite,
                           ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno);
  }

  std::vector<std::string> ListDirectory(const std::string& directory) override {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
  }

  PathKind KindOf(const std::string& path, bool followLinks) override {
    struct stat info {};
    int got = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return got == 0 ? KindOfMode(info.st_mode) : PathKind::kNothing;
  }

  Result<std::string> ResolvedPath(const std::string& path) override {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                         &std::free);
    if (resolved == nullptr) return SystemStatus(StatusCode::kCannotOpen, errno);
    return std::string(resolved.get());
  }

  Status MakeDirectory(const std::string& path) override {
    if (::mkdir(path.c_str(), 0777) == 0) return OkStatus();
    return SystemStatus(StatusCode::kCannotWrite, errno);
  }

  Status RemoveDirectory(const std::string& path) override {
    if (::rmdir(path.c_str()) == 0) return OkStatus();
    return SystemStatus(StatusCode::kCannotWrite, errno);
  }

  Result<MappedFile> Map(const std::string& path) override {
    int fd = Retry([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); });
    if (fd < 0) return SystemStatus(StatusCode::kCannotOpen, errno);
    return MapDescriptor(fd);
  }

  bool IsTerminal(FileHandle file) override { return ::isatty(file) == 1; }

  bool SameFile(const std::string& a, const std::string& b) override {
    struct stat first {
    }, second{};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
};

}  // namespace

FileSystem& PosixFileSystem() {
  static Posix instance;
  return instance;
}

}  // namespace kolt
