// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/source_window.h"

#include <algorithm>
#include <limits>

namespace kolt::check {
namespace {

// Gives access to a source's bytes by offset through one view, bytes_, which begins at offset
// start_ and shows either held_ or bytes lent through Borrow. Open chooses how a file is held: in
// windows loaded on demand, or whole, read at once. View answers from what is shown where it can
// and otherwise calls Load, which replaces it. The first failed load stays in health_ and stops
// later ones.
constexpr std::size_t kWindowSize = 64 * 1024;
// Bytes kept before the place asked for, for the looks a little way back.
constexpr std::size_t kBehind = 4 * 1024;
// The checker counts places in 32-bit offsets and adds to them.
constexpr std::size_t kLargestSource = std::numeric_limits<std::int32_t>::max() / 2;

}  // namespace

Result<std::unique_ptr<SourceWindow>> SourceWindow::Open(FileSystem& files,
                                                         const std::string& path) {
  Result<FileHandle> opened = files.OpenRead(path);
  if (!opened) return opened.Error();
  FileHandle file = opened.Value();
  // The window takes the handle before anything else can fail, so that an early return below still
  // closes the file through the destructor.
  auto window = std::make_unique<SourceWindow>(&files, file);
  std::int32_t size = 0;
  if (!files.IsRegularFile(file) || files.Size(file, size).Outcome != IoOutcome::kDone) {
    if (Status read = window->ReadWhole(); !read) return read;
  } else {
    window->size_ = std::min(static_cast<std::size_t>(size), kLargestSource);
  }
  return window;
}

std::unique_ptr<SourceWindow> SourceWindow::Holding(std::string bytes) {
  auto window = std::make_unique<SourceWindow>(nullptr, kNoFile);
  window->whole_ = true;
  window->held_ = std::move(bytes);
  if (window->held_.size() > kLargestSource) window->held_.resize(kLargestSource);
  window->size_ = window->held_.size();
  window->bytes_ = window->held_;
  return window;
}

SourceWindow::~SourceWindow() {
  if (files_ != nullptr) files_->Close(file_);
}

Status SourceWindow::ReadWhole() {
  whole_ = true;
  std::vector<std::byte> chunk(kWindowSize);
  for (;;) {
    IoResult got = files_->Read(file_, chunk);
    if (got.Outcome != IoOutcome::kDone)
      return SystemStatus(StatusCode::kCannotRead, got.SystemError);
    if (got.Count == 0) break;
    held_.append(reinterpret_cast<const char*>(chunk.data()), got.Count);
  }
  if (held_.size() > kLargestSource) held_.resize(kLargestSource);
  size_ = held_.size();
  bytes_ = held_;
  return OkStatus();
}

std::string_view SourceWindow::View(std::size_t offset, std::size_t length) {
  if (offset >= size_) return {};
  length = std::min(length, size_ - offset);
  // The first test keeps offset - start_ from wrapping round for a place before the window.
  if (offset >= start_ && offset - start_ + length <= bytes_.size()) {
    return bytes_.substr(offset - start_, length);
  }
  return Load(offset, length);
}

void SourceWindow::Borrow(std::size_t offset, std::string_view bytes) {
  if (whole_ || offset >= size_) return;
  // Bytes past size_ are left out, so that the window never shows more than View admits.
  bytes_ = bytes.substr(0, size_ - offset);
  start_ = offset;
}

void SourceWindow::StopBorrowing() {
  // Equal pointers mean that the window shows its own bytes, which stay. After a borrow it goes
  // empty instead, and the next look loads again.
  if (whole_ || bytes_.data() == held_.data()) return;
  bytes_ = {};
  start_ = 0;
}

std::string_view SourceWindow::Load(std::size_t offset, std::size_t length) {
  if (whole_ || offset >= size_ || !health_) return {};
  length = std::min(length, size_ - offset);
  std::size_t from = offset - std::min(offset, kBehind);
  // For offset 10000 in a large source, from is 5904 and to is 71440; a request that reaches
  // further widens the window to its own end.
  std::size_t to = std::min(size_, std::max(offset + length, from + kWindowSize));
  held_.resize(to - from);
  start_ = from;
  // Positioned reads: one call a window where a seek and a read took two.
  IoResult placed;
  std::size_t filled = 0;
  while (placed.Outcome == IoOutcome::kDone && filled < held_.size()) {
    auto into = std::as_writable_bytes(std::span(held_)).subspan(filled);
    // A read may give fewer bytes than asked, so the next goes on where it ended. The offset fits
    // 32 bits because size_ is at most kLargestSource, 1073741823.
    placed = files_->ReadAt(file_, static_cast<std::int32_t>(from + filled), into);
    if (placed.Outcome == IoOutcome::kDone && placed.Count == 0) break;
    filled += placed.Count;
  }
  if (placed.Outcome != IoOutcome::kDone) {
    health_ = SystemStatus(StatusCode::kCannotRead, placed.SystemError);
    filled = 0;
  }
  // A file cut short while it is read ends where its bytes end.
  held_.resize(filled);
  bytes_ = held_;
  // size_ stays as it was when a file shrinks, so an offset below it can still lie past the bytes
  // read, where substr would throw.
  if (offset - start_ >= bytes_.size()) return {};
  return bytes_.substr(offset - start_, length);
}

}  // namespace kolt::check
