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

// Overwrites that lie closer together than this go out in one write of the
// span they fall in, read back first: copying a few tens of kilobytes costs
// less than a write call of its own for each.
constexpr std::int64_t kSpanJoinGap = 32 * 1024;

// Records this short, a fix-up's 2 bytes among them, are copied byte by byte.
constexpr std::size_t kFixUpLength = 8;

bool Whole(const IoResult& result, std::size_t length) {
  return result.Outcome == IoOutcome::kDone && result.Count >= length;
}

}  // namespace

WriteBehind::WriteBehind(FileSystem& fileSystem, Messages& messages, FileHandle file,
                         std::string_view pathName, Capacity capacity)
    : fileSystem_(fileSystem),
      messages_(messages),
      file_(file),
      pathName_(pathName),
      capacity_(capacity),
      newBytes_(Take<std::byte>(capacity.NewBytes)),
      keptBytes_(Take<std::byte>(capacity.KeptBytes)),
      records_(Take<HeldWrite>(capacity.Records)),
      overwriteBytes_(Take<std::byte>(capacity.OverwriteBytes)),
      overwrites_(Take<Overwrite>(capacity.Overwrites)),
      interruptWrites_(Take<InterruptWrite>(capacity.Overwrites)),
      byPosition_(Take<std::uint32_t>(capacity.Overwrites)),
      span_(Take<std::byte>(capacity.SpanBytes)) {
  ready_ = newBytes_ != nullptr && keptBytes_ != nullptr && records_ != nullptr &&
           overwriteBytes_ != nullptr && overwrites_ != nullptr && interruptWrites_ != nullptr &&
           byPosition_ != nullptr && span_ != nullptr;
  if (!ready_) return;
  messages_.SetPendingWrites(this);
}

WriteBehind::~WriteBehind() {
  if (ready_) messages_.SetPendingWrites(nullptr);
  if (overwriteCount_ != 0) {
    InterruptsHeld held;
    ClearOverwrites();
  }
  CloseTakenFile();
}

std::optional<WriteBehind::Kind> WriteBehind::Classify(std::int32_t position,
                                                       std::size_t length) const {
  if (recordCount_ == capacity_.Records) return std::nullopt;
  const std::int64_t start = position;
  const std::int64_t end = start + static_cast<std::int64_t>(length);
  const bool hasRun = newEnd_ > newStart_;
  const std::size_t kept = capacity_.KeptBytes - keptLength_;
  if (hasRun && start >= newStart_ && end <= newEnd_) {
    if (2 * length > kept) return std::nullopt;
    return Kind::kWithin;
  }
  if ((hasRun && start == newEnd_) || (!hasRun && start >= fileEnd_)) {
    std::size_t run = hasRun ? static_cast<std::size_t>(newEnd_ - newStart_) : 0;
    if (run + length > capacity_.NewBytes) return std::nullopt;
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
  // Most records carry on the run of new bytes: taken here in one step, as
  // Classify and Add would take them.
  const std::size_t length = bytes.size();
  if (newEnd_ > newStart_ && position == newEnd_ && recordCount_ < capacity_.Records &&
      length <= std::numeric_limits<std::uint16_t>::max() &&
      static_cast<std::size_t>(newEnd_ - newStart_) + length <= capacity_.NewBytes) {
    std::memcpy(newBytes_.get() + (newEnd_ - newStart_), bytes.data(), length);
    records_[recordCount_++] = HeldWrite{position, static_cast<std::uint16_t>(length),
                                         messages_.SourceLineCount(), Kind::kAppend, 0};
    newEnd_ += static_cast<std::int32_t>(length);
    fileEnd_ = std::max(fileEnd_, newEnd_);
    return;
  }
  if (length <= kFixUpLength && RecordFixUp(position, bytes)) return;
  std::optional<Kind> kind;
  if (bytes.size() <= std::numeric_limits<std::uint16_t>::max())
    kind = Classify(position, bytes.size());
  if (!kind) {
    // Only room ran out: what the run overwrites may wait.
    CarryOut(false);
    if (bytes.size() <= std::numeric_limits<std::uint16_t>::max()) {
      kind = Classify(position, bytes.size());
    }
  }
  if (!kind) {
    CarryOut(true);
    WriteAlone(position, bytes);
    return;
  }
  Add(*kind, position, bytes);
}

// A fix-up within the run or below it, taken as Classify and Add would take
// it, its few bytes copied without a call. The file's end does not move: the
// run, and so the record, lies within it.
bool WriteBehind::RecordFixUp(std::int32_t position, std::span<const std::byte> bytes) {
  const std::size_t length = bytes.size();
  if (newEnd_ <= newStart_ || recordCount_ == capacity_.Records ||
      2 * length > capacity_.KeptBytes - keptLength_) {
    return false;
  }
  const std::int64_t end = std::int64_t{position} + static_cast<std::int64_t>(length);
  std::byte* kept = keptBytes_.get() + keptLength_;
  HeldWrite entry{position, static_cast<std::uint16_t>(length), messages_.SourceLineCount(),
                  Kind::kWithin, static_cast<std::uint32_t>(keptLength_)};
  if (position >= newStart_ && end <= newEnd_) {
    std::byte* run = newBytes_.get() + (position - newStart_);
    for (std::size_t i = 0; i < length; ++i) {
      kept[i] = bytes[i];
      kept[length + i] = run[i];
      run[i] = bytes[i];
    }
    keptLength_ += 2 * length;
  } else if (end <= newStart_) {
    for (std::size_t i = 0; i < length; ++i) kept[i] = bytes[i];
    entry.How = Kind::kBelow;
    keptLength_ += length;
  } else {
    return false;
  }
  records_[recordCount_++] = entry;
  return true;
}

void WriteBehind::Add(Kind kind, std::int32_t position, std::span<const std::byte> bytes) {
  const std::size_t length = bytes.size();
  HeldWrite entry{position, static_cast<std::uint16_t>(length), messages_.SourceLineCount(), kind,
                  0};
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
      entry.Kept = static_cast<std::uint32_t>(keptLength_);
      std::memcpy(keptBytes_.get() + keptLength_, bytes.data(), length);
      std::memcpy(keptBytes_.get() + keptLength_ + length, run, length);
      std::memcpy(run, bytes.data(), length);
      keptLength_ += 2 * length;
      break;
    }
    case Kind::kBelow:
    case Kind::kKept:
      entry.Kept = static_cast<std::uint32_t>(keptLength_);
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
  CarryOut(true);
}

void WriteBehind::CarryOut(bool makeOverwrites) {
  if (recordCount_ == 0 && (!makeOverwrites || overwriteCount_ == 0)) return;
  InterruptsHeld held;
  std::int32_t writtenEnd = batchFileEnd_;
  if (!WriteMerged(writtenEnd)) Replay(writtenEnd);
  Clear();
  if (makeOverwrites) MakeOverwrites();
}

bool WriteBehind::WriteMerged(std::int32_t& writtenEnd) {
  // Overwrites are older than every record of the batch: those kept are
  // made first whenever the batch's cannot join them.
  if (!KeepOverwrites()) {
    MakeOverwrites();
    KeepOverwrites();
  }
  // Records below the run that come before its first record go first: when
  // the run cannot be written at all (a file size limit where it starts,
  // which may also end the program), the file then holds every record
  // before the one that fails, as it would record by record.
  std::size_t firstOfRun = 0;
  while (firstOfRun < recordCount_ && records_[firstOfRun].How != Kind::kAppend) ++firstOfRun;
  if (!WriteBelow(0, firstOfRun, writtenEnd)) return false;
  if (newEnd_ > newStart_) {
    std::span<const std::byte> run(newBytes_.get(), static_cast<std::size_t>(newEnd_ - newStart_));
    IoResult result = fileSystem_.WriteAt(file_, newStart_, run);
    writtenEnd = std::max(writtenEnd, newStart_ + static_cast<std::int32_t>(result.Count));
    if (!Whole(result, run.size())) return false;
  }
  return WriteBelow(firstOfRun, recordCount_, writtenEnd);
}

// The records below the run among [from, to), in their order; those that
// follow on from one another on the file go out together.
bool WriteBehind::WriteBelow(std::size_t from, std::size_t to, std::int32_t& writtenEnd) {
  for (std::size_t i = from; i < to;) {
    const HeldWrite& first = records_[i];
    if (first.How != Kind::kBelow) {
      ++i;
      continue;
    }
    std::size_t length = first.Length;
    std::size_t next = i + 1;
    for (; next < to; ++next) {
      const HeldWrite& entry = records_[next];
      if (entry.How != Kind::kBelow) continue;
      if (entry.Position != first.Position + static_cast<std::int32_t>(length) ||
          entry.Kept != first.Kept + length) {
        break;
      }
      length += entry.Length;
    }
    IoResult result = fileSystem_.WriteAt(file_, first.Position, Kept(first.Kept, length));
    writtenEnd = std::max(writtenEnd, first.Position + static_cast<std::int32_t>(result.Count));
    if (!Whole(result, length)) return false;
    i = next;
  }
  return true;
}

std::span<const std::byte> WriteBehind::OwnBytes(const HeldWrite& entry) const {
  if (entry.How == Kind::kAppend) {
    return {newBytes_.get() + (entry.Position - newStart_), entry.Length};
  }
  return Kept(entry.Kept, entry.Length);
}

void WriteBehind::Replay(std::int32_t writtenEnd) {
  // The overwrites kept before the batch, older than it, come first; the
  // batch's own come in their places.
  ReplayOverwrites(olderOverwrites_, std::max(batchFileEnd_, writtenEnd));
  for (std::size_t i = recordCount_; i-- > 0;) {
    const HeldWrite& entry = records_[i];
    if (entry.How != Kind::kWithin) continue;
    std::span<const std::byte> covered = Kept(entry.Kept + entry.Length, entry.Length);
    std::memcpy(newBytes_.get() + (entry.Position - newStart_), covered.data(), covered.size());
  }
  std::int32_t fileEnd = batchFileEnd_;
  for (std::size_t i = 0; i < recordCount_; ++i) {
    const HeldWrite entry = records_[i];
    std::span<const std::byte> bytes = OwnBytes(entry);
    IoResult result = fileSystem_.WriteAt(file_, entry.Position, bytes);
    fileEnd = std::max(fileEnd, entry.Position + static_cast<std::int32_t>(result.Count));
    if (Whole(result, bytes.size())) continue;
    // The merged writes may have put bytes beyond the end that the file
    // has at this failure.
    if (writtenEnd > fileEnd && fileSystem_.Seek(file_, fileEnd).Outcome == IoOutcome::kDone) {
      fileSystem_.Truncate(file_);
    }
    Clear();
    ClearOverwrites();
    Report(entry.LineCount, result);
  }
  ClearOverwrites();
}

bool WriteBehind::KeepOverwrites() {
  olderOverwrites_ = overwriteCount_;
  std::size_t count = 0;
  std::size_t length = 0;
  for (std::size_t i = 0; i < recordCount_; ++i) {
    const HeldWrite& entry = records_[i];
    if (entry.How != Kind::kBelow) continue;
    // Only bytes that an earlier carrying out wrote can be read back.
    if (entry.Position + static_cast<std::int32_t>(entry.Length) > batchFileEnd_) return false;
    ++count;
    length += entry.Length;
  }
  if (count == 0) return true;
  if (count > capacity_.Overwrites - overwriteCount_ ||
      length > capacity_.OverwriteBytes - overwriteLength_) {
    return false;
  }
  std::int32_t fileEnd = batchFileEnd_;
  for (std::size_t i = 0; i < recordCount_; ++i) {
    HeldWrite& entry = records_[i];
    if (entry.How == Kind::kBelow) {
      std::byte* bytes = overwriteBytes_.get() + overwriteLength_;
      std::memcpy(bytes, keptBytes_.get() + entry.Kept, entry.Length);
      overwrites_[overwriteCount_] =
          Overwrite{entry.Position, entry.Length, entry.LineCount, fileEnd,
                    static_cast<std::uint32_t>(overwriteLength_)};
      interruptWrites_[overwriteCount_] = InterruptWrite{entry.Position, entry.Length, bytes};
      ++overwriteCount_;
      overwriteLength_ += entry.Length;
      entry.How = Kind::kKept;
    }
    fileEnd = std::max(fileEnd, entry.Position + static_cast<std::int32_t>(entry.Length));
  }
  PublishOverwrites();
  return true;
}

void WriteBehind::MakeOverwrites() {
  if (overwriteCount_ == 0) return;
  InterruptsHeld held;
  if (!WriteSpans()) ReplayOverwrites(overwriteCount_, batchFileEnd_);
  ClearOverwrites();
}

bool WriteBehind::WriteSpans() {
  const std::size_t count = overwriteCount_;
  std::uint32_t* order = byPosition_.get();
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<std::uint32_t>(i);
  std::sort(order, order + count, [this](std::uint32_t a, std::uint32_t b) {
    return overwrites_[a].Position != overwrites_[b].Position
               ? overwrites_[a].Position < overwrites_[b].Position
               : a < b;
  });
  for (std::size_t i = 0; i < count;) {
    const Overwrite& first = overwrites_[order[i]];
    const std::int64_t start = first.Position;
    std::int64_t end = start + first.Length;
    std::size_t next = i + 1;
    for (; next < count; ++next) {
      const Overwrite& overwrite = overwrites_[order[next]];
      std::int64_t reaches = std::max<std::int64_t>(end, overwrite.Position + overwrite.Length);
      if (overwrite.Position > end + kSpanJoinGap ||
          reaches - start > static_cast<std::int64_t>(capacity_.SpanBytes)) {
        break;
      }
      end = reaches;
    }
    if (!WriteSpan(i, next, static_cast<std::int32_t>(start), static_cast<std::int32_t>(end))) {
      return false;
    }
    i = next;
  }
  return true;
}

// The overwrites order[from, to), which lie in [start, end).
bool WriteBehind::WriteSpan(std::size_t from, std::size_t to, std::int32_t start,
                            std::int32_t end) {
  std::uint32_t* order = byPosition_.get();
  if (to - from == 1) {
    const Overwrite& overwrite = overwrites_[order[from]];
    return Whole(fileSystem_.WriteAt(file_, overwrite.Position, OverwriteBytes(overwrite)),
                 overwrite.Length);
  }
  // Where overwrites overlap, the later wins, as it would on the disk.
  std::sort(order + from, order + to);
  std::span<std::byte> span(span_.get(), static_cast<std::size_t>(end - start));
  IoResult read = fileSystem_.ReadAt(file_, start, span);
  if (read.Outcome != IoOutcome::kDone) {
    FailOverwrite(overwrites_[order[from]], batchFileEnd_, read);
  }
  if (read.Count < span.size()) {
    // The file is shorter than what was written to it: make each alone.
    for (std::size_t i = from; i < to; ++i) {
      const Overwrite& overwrite = overwrites_[order[i]];
      if (!Whole(fileSystem_.WriteAt(file_, overwrite.Position, OverwriteBytes(overwrite)),
                 overwrite.Length)) {
        return false;
      }
    }
    return true;
  }
  for (std::size_t i = from; i < to; ++i) {
    const Overwrite& overwrite = overwrites_[order[i]];
    std::span<const std::byte> bytes = OverwriteBytes(overwrite);
    std::memcpy(span.data() + (overwrite.Position - start), bytes.data(), bytes.size());
  }
  return Whole(fileSystem_.WriteAt(file_, start, span), span.size());
}

void WriteBehind::ReplayOverwrites(std::size_t count, std::int32_t reach) {
  for (std::size_t i = 0; i < count; ++i) {
    const Overwrite overwrite = overwrites_[i];
    IoResult result = fileSystem_.WriteAt(file_, overwrite.Position, OverwriteBytes(overwrite));
    if (!Whole(result, overwrite.Length)) FailOverwrite(overwrite, reach, result);
  }
}

void WriteBehind::FailOverwrite(const Overwrite& overwrite, std::int32_t reach,
                                const IoResult& result) {
  const Overwrite failed = overwrite;
  std::int32_t fileEnd =
      std::max(failed.FileEndBefore, failed.Position + static_cast<std::int32_t>(result.Count));
  if (reach > fileEnd && fileSystem_.Seek(file_, fileEnd).Outcome == IoOutcome::kDone) {
    fileSystem_.Truncate(file_);
  }
  Clear();
  ClearOverwrites();
  Report(failed.LineCount, result);
}

std::span<const std::byte> WriteBehind::OverwriteBytes(const Overwrite& overwrite) const {
  return {overwriteBytes_.get() + overwrite.Kept, overwrite.Length};
}

void WriteBehind::ClearOverwrites() {
  overwriteCount_ = 0;
  overwriteLength_ = 0;
  olderOverwrites_ = 0;
  PublishOverwrites();
}

void WriteBehind::PublishOverwrites() {
  SetInterruptWrites(overwriteCount_ == 0 ? kNoFile : file_,
                     std::span<const InterruptWrite>(interruptWrites_.get(), overwriteCount_));
}

void WriteBehind::WriteAlone(std::int32_t position, std::span<const std::byte> bytes) {
  IoResult result = fileSystem_.WriteAt(file_, position, bytes);
  fileEnd_ = std::max(fileEnd_, position + static_cast<std::int32_t>(result.Count));
  batchFileEnd_ = fileEnd_;
  if (!Whole(result, bytes.size())) Report(messages_.SourceLineCount(), result);
}

void WriteBehind::Report(std::int16_t lineCount, const IoResult& result) {
  StreamStatus code = result.Outcome == IoOutcome::kRefused ? StreamAccessError : StreamWriteError;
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
