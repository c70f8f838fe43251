// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_STREAM_WRITE_BEHIND_H_
#define KOLT_STREAM_WRITE_BEHIND_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/process.h"
#include "report/messages.h"

namespace kolt {

// The write-outs of the help file's 1024-byte stream, held in memory and
// carried out later in few large writes, such that nothing that can be
// observed differs from making each of them when the stream does.
//
// Nothing but the run itself sees the help file while it is being written,
// and the run never reads it back before a size query, its close or its end.
// What the 1 KiB stream's write-outs decide is only what a failed run leaves:
// the bytes on disk and the message, whose line number is the source line
// count of the failing write-out. So each write-out is recorded with the
// line count of its moment, and all that are held are carried out before
// anything else can be seen: before every message (Messages calls
// CarryOut), before the stream reads, queries the size, truncates or closes
// the file, and before the run ends in any way (Settle). A Ctrl-C in between
// loses what is held: the file then holds a prefix of the same sequence of
// write-outs, as an interrupted run's file always is incomplete.
//
// Carrying out writes the records merged: every record that appends to, or
// lies within, one run of new bytes at the end of the file goes out with it
// in one write (fix-ups of that run included). A record that lies below that
// run, within bytes an earlier carrying out wrote (a fix-up of a forward
// reference, the header), is an overwrite: overwrites are kept past the
// carrying out that the records' room running out brings, and made together
// by the next one of any other cause (before a message, a read, a size
// query, a truncation, the close, the end of the run), the spans they fall
// in read back and written again whole where they lie close together. Until
// then an interrupt makes them, in their order, before it ends the run: the
// file an interrupted run leaves is always what the records up to some point
// make. (A record below the run that reaches past those bytes is no
// overwrite: the overwrites kept are made first, and it is written in its
// place.)
//
// If a write of the run fails or falls short, the overwrites kept and then
// the records are written again one at a time, in order, as the stream
// would have written them; the first that fails is reported with its own
// line count, nothing after it is written, and the file is cut back to the
// length it would have had. An overwrite puts bytes where the disk already
// has some, so no limit of space or of file size stops it; if the system
// fails it anyway, or refuses to read its span back, that failure is
// reported with the overwrite's line count and the file is cut back to the
// length it had then. Interrupts wait while any of this goes on.
//
// The memory is taken once, at creation, and never again: recording never
// allocates, so memory runs out at the same places as without deferral.
class WriteBehind final : public PendingWrites {
 public:
  struct Capacity {
    std::size_t NewBytes;   // the run of new bytes at the end of the file
    std::size_t KeptBytes;  // bytes of records that are not in that run
    std::size_t Records;
    std::size_t OverwriteBytes;  // overwrites kept past a carrying out
    std::size_t Overwrites;      // none: every overwrite is made when its record is
    std::size_t SpanBytes;       // the longest span read back and written again
  };
  static constexpr Capacity kDefaultCapacity{4u << 20,   256u << 10, 64u << 10,
                                             256u << 10, 64u << 10,  1u << 20};

  // Registers with `messages` until destroyed. `pathName` is what a failure
  // message names.
  WriteBehind(FileSystem& fileSystem, Messages& messages, FileHandle file,
              std::string_view pathName, Capacity capacity = kDefaultCapacity);
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Whether the memory could be had; without it nothing may be recorded.
  bool Ready() const { return ready_; }

  // One write-out of the stream: `bytes` at `position`. Carries out first
  // when the record does not fit with those held.
  void Record(std::int32_t position, std::span<const std::byte> bytes);
  // Makes every record held; a failure is reported and ends the run.
  void CarryOut() override;
  bool HasPending() const { return recordCount_ != 0 || overwriteCount_ != 0; }

  // The stream is going without closing its file while records are held:
  // the file is closed once they are carried out, or when this goes.
  void TakeFile();
  // The run is ending: carry out, and close a file taken over.
  void Settle();

 private:
  // kKept: a record below the run kept as an overwrite.
  enum class Kind : std::uint8_t { kAppend, kWithin, kBelow, kKept };
  struct HeldWrite {
    std::int32_t Position;
    std::uint16_t Length;
    std::int16_t LineCount;
    Kind How;
    std::uint32_t Kept;  // kWithin: new bytes, then the bytes they covered; else the bytes
  };
  struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
  };
  template <typename T>
  using Block = std::unique_ptr<T[], FreeMemory>;

  // An overwrite kept past a carrying out, its bytes at `Kept` of
  // overwriteBytes_.
  struct Overwrite {
    std::int32_t Position;
    std::uint16_t Length;
    std::int16_t LineCount;
    std::int32_t FileEndBefore;  // the file's length before it was made
    std::uint32_t Kept;
  };

  // How a record joins those held; none: it does not fit with them.
  std::optional<Kind> Classify(std::int32_t position, std::size_t length) const;
  void Add(Kind kind, std::int32_t position, std::span<const std::byte> bytes);
  // A short record within the run or below it, as Add takes it; false when
  // it is neither or does not fit with those held.
  bool RecordFixUp(std::int32_t position, std::span<const std::byte> bytes);
  std::span<const std::byte> Kept(std::size_t at, std::size_t length) const;
  // False when a merged write failed or fell short; `writtenEnd` is then
  // how far the file may reach because of them.
  bool WriteMerged(std::int32_t& writtenEnd);
  // Carries out the records; the overwrites among them are kept unless
  // `makeOverwrites`, when every overwrite kept is made too.
  void CarryOut(bool makeOverwrites);
  bool WriteBelow(std::size_t from, std::size_t to, std::int32_t& writtenEnd);
  // The records one at a time; reports the first that fails.
  void Replay(std::int32_t writtenEnd);
  // Keeps the records below the run as overwrites, all or none: false when
  // they do not fit with those kept, or when one is no overwrite.
  bool KeepOverwrites();
  // Makes every overwrite kept, spans where they lie close together read
  // back and written whole; a failure is reported.
  void MakeOverwrites();
  // False when a span could not be written; a refused read is reported.
  bool WriteSpans();
  bool WriteSpan(std::size_t from, std::size_t to, std::int32_t start, std::int32_t end);
  // The first `count` overwrites one at a time, in order; reports the first
  // that fails, after cutting the file, which reaches `reach`, back to the
  // length it had then.
  void ReplayOverwrites(std::size_t count, std::int32_t reach);
  [[noreturn]] void FailOverwrite(const Overwrite& overwrite, std::int32_t reach,
                                  const IoResult& result);
  std::span<const std::byte> OverwriteBytes(const Overwrite& overwrite) const;
  void ClearOverwrites();
  // Tells the interrupt handler which writes it makes first.
  void PublishOverwrites();
  std::span<const std::byte> OwnBytes(const HeldWrite& entry) const;
  // A write-out too large to hold, made at once.
  void WriteAlone(std::int32_t position, std::span<const std::byte> bytes);
  [[noreturn]] void Report(std::int16_t lineCount, const IoResult& result);
  void Clear();
  void CloseTakenFile();

  FileSystem& fileSystem_;
  Messages& messages_;
  FileHandle file_;
  ShortString pathName_;  // never allocates: memory is taken only at creation
  Capacity capacity_;
  bool ready_ = false;
  bool fileTaken_ = false;

  Block<std::byte> newBytes_;
  Block<std::byte> keptBytes_;
  Block<HeldWrite> records_;
  std::size_t recordCount_ = 0;
  std::size_t keptLength_ = 0;

  Block<std::byte> overwriteBytes_;
  Block<Overwrite> overwrites_;
  Block<InterruptWrite> interruptWrites_;  // the same, as the interrupt handler makes them
  Block<std::uint32_t> byPosition_;        // indices of overwrites_, ordered by position
  Block<std::byte> span_;
  std::size_t overwriteCount_ = 0;
  std::size_t overwriteLength_ = 0;
  std::size_t olderOverwrites_ = 0;  // of those, kept before the records held
  std::int32_t fileEnd_ = 0;         // the file's length once every record is made
  std::int32_t batchFileEnd_ = 0;    // the same before the records held
  std::int32_t newStart_ = 0;        // where the run of new bytes starts
  std::int32_t newEnd_ = 0;          // and ends; equal: no run yet
};

}  // namespace kolt

#endif  // KOLT_STREAM_WRITE_BEHIND_H_
