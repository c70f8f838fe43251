// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "stream/write_behind.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/process.h"
#include "stream/named_file_stream.h"

namespace kolt {
namespace {

template <typename T>
T* Take(std::size_t count) {
  return static_cast<T*>(std::malloc(std::max<std::size_t>(count, 1) * sizeof(T)));
}

bool Whole(const IoResult& result, std::size_t length) {
  return result.outcome == IoOutcome::kDone && result.count >= length;
}

}  // namespace

WriteBehind::WriteBehind(FileSystem& fileSystem, Messages& messages, FileHandle file,
                         std::string_view pathName, Capacity capacity)
    : fileSystem_(fileSystem),
      messages_(messages),
      file_(file),
      pathName_(pathName),
      capacity_(capacity),
      newBytes_(Take<std::byte>(capacity.newBytes)),
      keptBytes_(Take<std::byte>(capacity.keptBytes)),
      records_(Take<Entry>(capacity.records)) {
  ready_ = newBytes_ != nullptr && keptBytes_ != nullptr && records_ != nullptr;
  if (!ready_) return;
  messages_.SetPendingWrites(this);
}

WriteBehind::~WriteBehind() {
  if (ready_) messages_.SetPendingWrites(nullptr);
  CloseTakenFile();
}

std::optional<WriteBehind::Kind> WriteBehind::Classify(std::int32_t position,
                                                       std::size_t length) const {
  if (recordCount_ == capacity_.records) return std::nullopt;
  const std::int64_t start = position;
  const std::int64_t end = start + static_cast<std::int64_t>(length);
  const bool hasRun = newEnd_ > newStart_;
  const std::size_t kept = capacity_.keptBytes - keptLength_;
  if (hasRun && start >= newStart_ && end <= newEnd_) {
    if (2 * length > kept) return std::nullopt;
    return Kind::kWithin;
  }
  if ((hasRun && start == newEnd_) || (!hasRun && start >= fileEnd_)) {
    std::size_t run = hasRun ? static_cast<std::size_t>(newEnd_ - newStart_) : 0;
    if (run + length > capacity_.newBytes) return std::nullopt;
    return Kind::kAppend;
  }
  if (end <= (hasRun ? newStart_ : fileEnd_) || (!hasRun && start < fileEnd_)) {
    if (length > kept) return std::nullopt;
    return Kind::kBelow;
  }
  return std::nullopt;
}

void WriteBehind::Record(std::int32_t position, std::span<const std::byte> bytes) {
  if (bytes.empty()) return;
  std::optional<Kind> kind;
  if (bytes.size() <= std::numeric_limits<std::uint16_t>::max())
    kind = Classify(position, bytes.size());
  if (!kind) {
    CarryOut();
    if (bytes.size() <= std::numeric_limits<std::uint16_t>::max()) {
      kind = Classify(position, bytes.size());
    }
  }
  if (!kind) {
    WriteAlone(position, bytes);
    return;
  }
  Add(*kind, position, bytes);
}

void WriteBehind::Add(Kind kind, std::int32_t position, std::span<const std::byte> bytes) {
  const std::size_t length = bytes.size();
  Entry entry{position, static_cast<std::uint16_t>(length), messages_.SourceLineCount(), kind, 0};
  switch (kind) {
    case Kind::kAppend:
      if (newEnd_ == newStart_) newStart_ = newEnd_ = position;
      std::memcpy(newBytes_.get() + (newEnd_ - newStart_), bytes.data(), length);
      newEnd_ += static_cast<std::int32_t>(length);
      break;
    case Kind::kWithin: {
      // The new bytes, then those they cover: a replay needs the run as the
      // appends alone made it.
      std::byte* run = newBytes_.get() + (position - newStart_);
      entry.kept = static_cast<std::uint32_t>(keptLength_);
      std::memcpy(keptBytes_.get() + keptLength_, bytes.data(), length);
      std::memcpy(keptBytes_.get() + keptLength_ + length, run, length);
      std::memcpy(run, bytes.data(), length);
      keptLength_ += 2 * length;
      break;
    }
    case Kind::kBelow:
      entry.kept = static_cast<std::uint32_t>(keptLength_);
      std::memcpy(keptBytes_.get() + keptLength_, bytes.data(), length);
      keptLength_ += length;
      break;
  }
  records_[recordCount_++] = entry;
  fileEnd_ = std::max(fileEnd_, position + static_cast<std::int32_t>(length));
}

std::span<const std::byte> WriteBehind::Kept(std::size_t at, std::size_t length) const {
  return {keptBytes_.get() + at, length};
}

void WriteBehind::CarryOut() {
  if (recordCount_ == 0) return;
  InterruptsHeld held;
  std::int32_t writtenEnd = batchFileEnd_;
  if (!WriteMerged(writtenEnd)) Replay(writtenEnd);
  Clear();
}

bool WriteBehind::WriteMerged(std::int32_t& writtenEnd) {
  // Records below the run that come before its first record go first: when
  // the run cannot be written at all (a file size limit where it starts,
  // which may also end the program), the file then holds every record
  // before the one that fails, as it would record by record.
  std::size_t firstOfRun = 0;
  while (firstOfRun < recordCount_ && records_[firstOfRun].kind != Kind::kAppend) ++firstOfRun;
  if (!WriteBelow(0, firstOfRun, writtenEnd)) return false;
  if (newEnd_ > newStart_) {
    std::span<const std::byte> run(newBytes_.get(), static_cast<std::size_t>(newEnd_ - newStart_));
    IoResult result = fileSystem_.WriteAt(file_, newStart_, run);
    writtenEnd = std::max(writtenEnd, newStart_ + static_cast<std::int32_t>(result.count));
    if (!Whole(result, run.size())) return false;
  }
  return WriteBelow(firstOfRun, recordCount_, writtenEnd);
}

// The records below the run among [from, to), in their order; those that
// follow on from one another on the file go out together.
bool WriteBehind::WriteBelow(std::size_t from, std::size_t to, std::int32_t& writtenEnd) {
  for (std::size_t i = from; i < to;) {
    const Entry& first = records_[i];
    if (first.kind != Kind::kBelow) {
      ++i;
      continue;
    }
    std::size_t length = first.length;
    std::size_t next = i + 1;
    for (; next < to; ++next) {
      const Entry& entry = records_[next];
      if (entry.kind != Kind::kBelow) continue;
      if (entry.position != first.position + static_cast<std::int32_t>(length) ||
          entry.kept != first.kept + length) {
        break;
      }
      length += entry.length;
    }
    IoResult result = fileSystem_.WriteAt(file_, first.position, Kept(first.kept, length));
    writtenEnd = std::max(writtenEnd, first.position + static_cast<std::int32_t>(result.count));
    if (!Whole(result, length)) return false;
    i = next;
  }
  return true;
}

std::span<const std::byte> WriteBehind::OwnBytes(const Entry& entry) const {
  if (entry.kind == Kind::kAppend) {
    return {newBytes_.get() + (entry.position - newStart_), entry.length};
  }
  return Kept(entry.kept, entry.length);
}

void WriteBehind::Replay(std::int32_t writtenEnd) {
  for (std::size_t i = recordCount_; i-- > 0;) {
    const Entry& entry = records_[i];
    if (entry.kind != Kind::kWithin) continue;
    std::span<const std::byte> covered = Kept(entry.kept + entry.length, entry.length);
    std::memcpy(newBytes_.get() + (entry.position - newStart_), covered.data(), covered.size());
  }
  std::int32_t fileEnd = batchFileEnd_;
  for (std::size_t i = 0; i < recordCount_; ++i) {
    const Entry entry = records_[i];
    std::span<const std::byte> bytes = OwnBytes(entry);
    IoResult result = fileSystem_.WriteAt(file_, entry.position, bytes);
    fileEnd = std::max(fileEnd, entry.position + static_cast<std::int32_t>(result.count));
    if (Whole(result, bytes.size())) continue;
    // The merged writes may have put bytes beyond the end that the file
    // has at this failure.
    if (writtenEnd > fileEnd && fileSystem_.Seek(file_, fileEnd).outcome == IoOutcome::kDone) {
      fileSystem_.Truncate(file_);
    }
    Clear();
    Report(entry.lineCount, result);
  }
}

void WriteBehind::WriteAlone(std::int32_t position, std::span<const std::byte> bytes) {
  IoResult result = fileSystem_.WriteAt(file_, position, bytes);
  fileEnd_ = std::max(fileEnd_, position + static_cast<std::int32_t>(result.count));
  batchFileEnd_ = fileEnd_;
  if (!Whole(result, bytes.size())) Report(messages_.SourceLineCount(), result);
}

void WriteBehind::Report(std::int16_t lineCount, const IoResult& result) {
  StreamStatus code = result.outcome == IoOutcome::kRefused ? StreamAccessError : StreamWriteError;
  messages_.ReportErrorAt(lineCount, StreamFailureKind(code, ModeCreate), pathName_);
}

void WriteBehind::Clear() {
  recordCount_ = 0;
  keptLength_ = 0;
  newStart_ = newEnd_ = 0;
  batchFileEnd_ = fileEnd_;
}

void WriteBehind::TakeFile() {
  fileTaken_ = true;
}

void WriteBehind::Settle() {
  CarryOut();
  CloseTakenFile();
}

void WriteBehind::CloseTakenFile() {
  if (!fileTaken_) return;
  fileTaken_ = false;
  fileSystem_.Close(file_);
}

}  // namespace kolt
