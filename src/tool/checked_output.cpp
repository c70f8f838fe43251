// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/checked_output.h"

#include <cerrno>
#include <cstddef>
#include <span>

namespace kolt {

// Sends bytes to an open handle and keeps the first failure. CheckedOutput gathers small pieces in
// waiting_ and passes larger amounts through WriteOut to WriteAll, which loops over short writes;
// once error_ is set, later writes do nothing. Finish has to come last, since it writes out what
// waits and closes the handle.
Status WriteFailure(int error) {
  return SystemStatus(
      error == ENOSPC || error == EFBIG ? StatusCode::kDiskFull : StatusCode::kCannotWrite, error);
}

Status WriteAll(FileSystem& fileSystem, FileHandle handle, std::string_view bytes) {
  while (!bytes.empty()) {
    auto from = std::as_bytes(std::span<const char>(bytes.data(), bytes.size()));
    IoResult put = fileSystem.Write(handle, from);
    if (put.Outcome == IoOutcome::kRefused) return WriteFailure(put.SystemError);
    // Trying again after a write that moved nothing could loop forever, so it ends as a failure.
    if (put.Count == 0) return WriteFailure(put.SystemError != 0 ? put.SystemError : ENOSPC);
    bytes.remove_prefix(put.Count);
  }
  return OkStatus();
}

void CheckedOutput::Write(std::string_view bytes) {
  if (!error_.Ok() || finished_) return;
  // With 65,000 bytes waiting, 600 more make 65,600, which reaches the 65,536 block: both go out,
  // the waiting ones first.
  if (waiting_.size() + bytes.size() < blockSize_) {
    waiting_.append(bytes);
    return;
  }
  WriteOut(waiting_);
  waiting_.clear();
  WriteOut(bytes);
}

void CheckedOutput::WriteOut(std::string_view bytes) {
  if (error_.Ok()) error_ = WriteAll(fileSystem_, handle_, bytes);
}

void CheckedOutput::Rewind() {
  waiting_.clear();
  if (!error_.Ok() || finished_) return;
  IoResult placed = fileSystem_.Seek(handle_, 0);
  if (placed.Outcome == IoOutcome::kDone) placed = fileSystem_.Truncate(handle_);
  if (placed.Outcome != IoOutcome::kDone) error_ = WriteFailure(placed.SystemError);
}

Status CheckedOutput::Finish() {
  if (finished_) return error_;
  WriteOut(waiting_);
  waiting_.clear();
  finished_ = true;
  // Closed even after a failed write, whose error is then the one kept.
  IoResult closed = fileSystem_.Close(handle_);
  if (error_.Ok() && closed.Outcome != IoOutcome::kDone) error_ = WriteFailure(closed.SystemError);
  return error_;
}

}  // namespace kolt
