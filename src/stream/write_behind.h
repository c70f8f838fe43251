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
// in one write (fix-ups of that run included), and each record below that
// run (a fix-up of what an earlier carrying out wrote, the header) goes out
// alone, in the records' order: those before the run's first record before
// it, the others after it. If any of these writes fails or falls
// short, the records are written again one at a time, in order, as the
// stream would have written them; the first that fails is reported with its
// own line count, nothing after it is written, and the file is cut back to
// the length it would have had. Interrupts wait while this goes on, so an
// interrupted run's file is always what the records up to some point make.
//
// The memory is taken once, at creation, and never again: recording never
// allocates, so memory runs out at the same places as without deferral.
class WriteBehind final : public PendingWrites {
 public:
  struct Capacity {
    std::size_t newBytes;   // the run of new bytes at the end of the file
    std::size_t keptBytes;  // bytes of records that are not in that run
    std::size_t records;
  };
  static constexpr Capacity kDefaultCapacity{4u << 20, 256u << 10, 64u << 10};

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
  bool HasPending() const { return recordCount_ != 0; }

  // The stream is going without closing its file while records are held:
  // the file is closed once they are carried out, or when this goes.
  void TakeFile();
  // The run is ending: carry out, and close a file taken over.
  void Settle();

 private:
  enum class Kind : std::uint8_t { kAppend, kWithin, kBelow };
  struct Entry {
    std::int32_t position;
    std::uint16_t length;
    std::int16_t lineCount;
    Kind kind;
    std::uint32_t kept;  // kWithin: new bytes, then the bytes they covered; kBelow: the bytes
  };
  struct FreeMemory {
    void operator()(void* memory) const { std::free(memory); }
  };
  template <typename T>
  using Block = std::unique_ptr<T[], FreeMemory>;

  // How a record joins those held; none: it does not fit with them.
  std::optional<Kind> Classify(std::int32_t position, std::size_t length) const;
  void Add(Kind kind, std::int32_t position, std::span<const std::byte> bytes);
  std::span<const std::byte> Kept(std::size_t at, std::size_t length) const;
  // False when a merged write failed or fell short; `writtenEnd` is then
  // how far the file may reach because of them.
  bool WriteMerged(std::int32_t& writtenEnd);
  bool WriteBelow(std::size_t from, std::size_t to, std::int32_t& writtenEnd);
  // The records one at a time; reports the first that fails.
  void Replay(std::int32_t writtenEnd);
  std::span<const std::byte> OwnBytes(const Entry& entry) const;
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
  Block<Entry> records_;
  std::size_t recordCount_ = 0;
  std::size_t keptLength_ = 0;
  std::int32_t fileEnd_ = 0;       // the file's length once every record is made
  std::int32_t batchFileEnd_ = 0;  // the same before the records held
  std::int32_t newStart_ = 0;      // where the run of new bytes starts
  std::int32_t newEnd_ = 0;        // and ends; equal: no run yet
};

}  // namespace kolt

#endif  // KOLT_STREAM_WRITE_BEHIND_H_
