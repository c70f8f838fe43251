// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_FILE_WATCHER_H_
#define KOLT_PLATFORM_FILE_WATCHER_H_

#include <memory>
#include <optional>
#include <string>

#include "common/status.h"
#include "platform/memory_file_system.h"

namespace kolt {

// Tells when a file has changed: written and closed, replaced by a rename
// (as editors save), removed, or made again. It watches the name, not the
// file that has it now, so it follows a file that an editor replaces.
class FileWatcher {
 public:
  virtual ~FileWatcher() = default;
  // Whether the file has changed since the last call; never waits.
  virtual bool TakeChange() = 0;
};

// The system's watcher (inotify on the folder that holds the file).
Result<std::unique_ptr<FileWatcher>> WatchFile(const std::string& path);

// A watcher of a file in a MemoryFileSystem, for tests: a change is any
// difference in the file's bytes, or in whether it exists, since it last
// looked.
class MemoryFileWatcher final : public FileWatcher {
 public:
  MemoryFileWatcher(const MemoryFileSystem& files, std::string path)
      : files_(files), path_(std::move(path)), seen_(files_.Contents(path_)) {}

  bool TakeChange() override {
    std::optional<std::string> now = files_.Contents(path_);
    if (now == seen_) return false;
    seen_ = std::move(now);
    return true;
  }

 private:
  const MemoryFileSystem& files_;
  std::string path_;
  std::optional<std::string> seen_;
};

}  // namespace kolt

#endif  // KOLT_PLATFORM_FILE_WATCHER_H_
