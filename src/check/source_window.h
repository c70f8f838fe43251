// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_SOURCE_WINDOW_H_
#define KOLT_CHECK_SOURCE_WINDOW_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "platform/file_system.h"

namespace kolt::check {

// A source read through the file system a window at a time, so that the
// checks can look at any of its bytes while holding only a few tens of
// kilobytes of it: most of their looks go forward through the source, and
// each lands in the window of the one before. A source that cannot be read
// twice (a pipe) is held whole.
class SourceWindow {
 public:
  // Opens the file; it stays open until the window goes.
  static Result<std::unique_ptr<SourceWindow>> Open(FileSystem& files, const std::string& path);
  // A source already held whole, such as one just rewritten.
  static std::unique_ptr<SourceWindow> Holding(std::string bytes);
  SourceWindow(FileSystem* files, FileHandle file) : files_(files), file_(file) {}
  ~SourceWindow();
  SourceWindow(const SourceWindow&) = delete;
  SourceWindow& operator=(const SourceWindow&) = delete;

  std::size_t Size() const { return size_; }
  // The byte at `offset`; 0 beyond the end.
  char At(std::size_t offset) {
    if (offset - start_ < bytes_.size()) return bytes_[offset - start_];
    return Load(offset, 1).empty() ? '\0' : bytes_[offset - start_];
  }
  // The bytes from `offset` on, at most `length` of them (fewer at the
  // end). Valid until the next call on this window: use it at once, or copy.
  std::string_view View(std::size_t offset, std::size_t length);
  std::string Copy(std::size_t offset, std::size_t length) {
    return std::string(View(offset, length));
  }
  // Bytes of the source from `offset` on that another reader of the file
  // has just read and holds: the window shows them from now on, without a
  // copy, so that looks near where that reader is need no read of their
  // own. They must stay as they are until the next Borrow or StopBorrowing.
  void Borrow(std::size_t offset, std::string_view bytes);
  void StopBorrowing();
  // Whether every read so far succeeded, and else the first failure.
  const Status& Health() const { return health_; }

 private:
  // Fills the window with [offset - some bytes before it, offset + length),
  // more where the source has it; gives the part from offset.
  std::string_view Load(std::size_t offset, std::size_t length);
  Status ReadWhole();

  FileSystem* files_;  // none: held whole from the start
  FileHandle file_;
  std::size_t size_ = 0;
  bool whole_ = false;     // held_ is the whole source
  std::size_t start_ = 0;  // the offset of bytes_
  std::string held_;
  std::string_view bytes_;  // what the window shows: held_, or bytes borrowed
  Status health_;
};

}  // namespace kolt::check

#endif  // KOLT_CHECK_SOURCE_WINDOW_H_
