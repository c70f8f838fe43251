// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_PROCESS_H_
#define KOLT_PLATFORM_PROCESS_H_

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/file_system.h"

namespace kolt {

// A write to a closed pipe, or one that the file size limit stops, must be a
// failed write that the program reports, not the end of the program: SIGPIPE
// and SIGXFSZ are ignored, and the write fails with EPIPE or EFBIG.
void IgnoreWriteSignals();

// From here on a keyboard interrupt (SIGINT) ends the program with exit code
// 255 and no message. The handler closes the given file first, so the exit
// cleanup's one duty, closing the source, holds on this path too. SIGTERM and
// SIGHUP, unless ignored, still end it as by default (killed by the signal),
// but their handler first makes the interrupt writes too.
void InstallInterruptExit(FileHandle fileToClose);
// Changes the file the interrupt handler closes (kNoFile for none).
void SetInterruptCloses(FileHandle fileToClose);

// One write the interrupt handler makes before it ends the program.
struct InterruptWrite {
  std::int32_t Position;
  std::uint32_t Length;
  const std::byte* Bytes;
};
// From here on the interrupt handler (and that of SIGTERM and SIGHUP) first
// makes these writes on `file`, in order, each with one positioned write
// (none: no writes); they must stay until changed. Change them only while
// interrupts are held.
void SetInterruptWrites(FileHandle file, std::span<const InterruptWrite> writes);

// While one exists, a keyboard interrupt (and SIGTERM and SIGHUP) waits, and
// ends the program when it goes: what is done in between is done whole or not
// at all.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  // The signals held here and not already held before, one bit each.
  unsigned released_ = 0;
};

// While one exists, the signals that ask a program to stop (SIGINT, SIGTERM,
// SIGHUP) wait instead of ending it at once: a long task asks StopAsked()
// between its steps, undoes what it has begun when one came, and the
// signal ends the program, as it would have, once the holder goes.
class StopSignalsHeld {
 public:
  StopSignalsHeld();
  ~StopSignalsHeld();
  StopSignalsHeld(const StopSignalsHeld&) = delete;
  StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

  // Whether such a signal waits.
  static bool StopAsked();

 private:
  bool held_ = false;
};

}  // namespace kolt

#endif  // KOLT_PLATFORM_PROCESS_H_
