// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/file_watcher.h"

namespace kolt {
namespace {

// What tells of a new state of the file: a write finished, a file renamed
// onto the name or away from it, the file removed. A file being made is
// told by the close of its write, once it holds its bytes.
constexpr std::uint32_t kChanges = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;

class InotifyWatcher final : public FileWatcher {
 public:
  InotifyWatcher(int descriptor, std::string name)
      : descriptor_(descriptor), name_(std::move(name)) {}
  InotifyWatcher(const InotifyWatcher&) = delete;
  InotifyWatcher& operator=(const InotifyWatcher&) = delete;
  ~InotifyWatcher() override { ::close(descriptor_); }

  bool TakeChange() override {
    bool changed = false;
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;) {
      ssize_t got = ::read(descriptor_, buffer.data(), buffer.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return changed;  // EAGAIN: nothing more waiting
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
        // An overflowed queue may have lost the event for the file.
        if ((event->mask & IN_Q_OVERFLOW) != 0) changed = true;
        if (event->len > 0 && name_ == event->name) changed = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
  }

 private:
  int descriptor_;
  std::string name_;
};

}  // namespace

Result<std::unique_ptr<FileWatcher>> WatchFile(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  int descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (descriptor < 0) return SystemStatus(StatusCode::kUnsupported, errno);
  if (::inotify_add_watch(descriptor, folder.c_str(), kChanges) < 0) {
    int error = errno;
    ::close(descriptor);
    return SystemStatus(StatusCode::kCannotOpen, error);
  }
  return std::unique_ptr<FileWatcher>(
      std::make_unique<InotifyWatcher>(descriptor, std::move(name)));
}

}  // namespace kolt
