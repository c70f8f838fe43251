// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_CHECKED_OUTPUT_H_
#define KOLT_TOOL_CHECKED_OUTPUT_H_

#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/console.h"
#include "platform/file_system.h"

namespace kolt {

// A tool's results on an open handle (standard output), written in blocks
// with every write checked. After the first failure the rest is dropped;
// Finish writes out what waits, closes the handle and tells whether all of
// it arrived.
class CheckedOutput final : public Console {
 public:
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // A block size of 0 writes every piece out as it comes.
  CheckedOutput(FileSystem& fileSystem, FileHandle handle, std::size_t blockSize = kBlockSize)
      : fileSystem_(fileSystem), handle_(handle), blockSize_(blockSize) {}
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  void Write(std::string_view bytes) override;
  // The failure of the first write that failed or of the close; OK when
  // everything was written and the handle closed cleanly.
  Status Finish();
  // Drops everything written so far and begins the file again from its
  // start; a write that failed before stays failed.
  void Rewind();
  bool Failed() const { return !error_.Ok(); }

 private:
  void WriteOut(std::string_view bytes);

  FileSystem& fileSystem_;
  FileHandle handle_;
  std::size_t blockSize_;
  std::string waiting_;
  Status error_;
  bool finished_ = false;
};

// A write the system refused with `error`: kDiskFull where the space or the
// file-size limit ran out, else kCannotWrite, with the system's own text.
Status WriteFailure(int error);

// Writes all of `bytes` to an open file, however many calls it takes (a
// write that moves nothing is a full disk).
Status WriteAll(FileSystem& fileSystem, FileHandle handle, std::string_view bytes);

}  // namespace kolt

#endif  // KOLT_TOOL_CHECKED_OUTPUT_H_
