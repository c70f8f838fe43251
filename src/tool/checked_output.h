// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_CHECKED_OUTPUT_H_
#define KOLT_TOOL_CHECKED_OUTPUT_H_

#include <string>
#include <string_view>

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
  // The system's error code of the first failed write or of the close; 0
  // when everything was written and the handle closed cleanly.
  int Finish();
  bool Failed() const { return error_ != 0; }

 private:
  void WriteOut(std::string_view bytes);

  FileSystem& fileSystem_;
  FileHandle handle_;
  std::size_t blockSize_;
  std::string waiting_;
  int error_ = 0;
  bool finished_ = false;
};

// Writes all of `bytes` to an open file, however many calls it takes; the
// system's error code of a failure, else 0 (a write that moves nothing is a
// full disk).
int WriteAll(FileSystem& fileSystem, FileHandle handle, std::string_view bytes);

}  // namespace kolt

#endif  // KOLT_TOOL_CHECKED_OUTPUT_H_
