// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_HARDENING_IN_PROCESS_RUN_H_
#define KOLT_TESTS_HARDENING_IN_PROCESS_RUN_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "driver/run.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/memory_file_system.h"
#include "report/messages.h"
#include "support/allocation_faults.h"
#include "support/temp_dir.h"

namespace kolt::testing {

// Collects what a run prints without allocating while it runs: its room is
// taken up front, so that a test counting allocations counts only the
// program's own.
class PreallocatedConsole : public Console {
 public:
  static constexpr std::size_t kRoom = 64 * 1024;

  PreallocatedConsole() { text_.reserve(kRoom); }
  void Write(std::string_view bytes) override {
    text_.append(bytes.substr(0, text_.capacity() - text_.size()));
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

struct RunOutcome {
  int ExitCode = -1;
  std::string Printed;
};

struct AllocationCount {
  std::int64_t Calls = 0;
  bool Failed = false;  // the chosen allocation came and failed
};

// The run as main makes it, after the driver: the exit code whether the run
// returns or ends through FatalExit. With `allocations`, the allocations of
// the run itself (and only those) are counted and the chosen one fails.
inline RunOutcome RunInProcess(const RunFiles& files, FileSystem& fileSystem,
                               AllocationCount* allocations = nullptr,
                               std::int64_t failingAllocation = AllocationFaults::kNone,
                               HelpFileWrites writes = {}) {
  PreallocatedConsole console;
  RunOutcome outcome;
  {
    Messages messages(console);
    std::optional<AllocationFaults> faults;
    if (allocations != nullptr) faults.emplace(failingAllocation);
    try {
      outcome.ExitCode = Run(files, messages, fileSystem, writes);
    } catch (const FatalExit& exit) {
      outcome.ExitCode = exit.ExitCode;
    }
    if (faults) *allocations = AllocationCount{faults->Calls(), faults->Failed()};
  }
  outcome.Printed = console.text();
  return outcome;
}

// A source and a help file on a disk in memory, named as messages show them.
// The paths are too long to be kept inside a string, as a real directory's
// are, so that the program's copies of them allocate as they do there.
struct MemoryRun {
  MemoryFileSystem Disk;
  RunFiles Files{"SOURCE.TXT", "/run/in/memory/source.txt", "OUT.HLP", "/run/in/memory/out.hlp"};
};

// The same in a fresh directory on the real disk, for what only the real
// one does: another process, signals, the system's own limits.
struct RunDirectory {
  TempDir Dir;
  RunFiles Files{"SOURCE.TXT", Dir / "source.txt", "OUT.HLP", Dir / "out.hlp"};
};

}  // namespace kolt::testing

#endif  // KOLT_TESTS_HARDENING_IN_PROCESS_RUN_H_
