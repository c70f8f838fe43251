// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_DRIVER_RUN_H_
#define KOLT_DRIVER_RUN_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "report/messages.h"
#include "stream/write_behind.h"

namespace kolt {

// The two files of a run: the names messages show (upper case, as derived
// from the command line) and the paths that reach them on this file system.
struct RunFiles {
  std::string SourceName;
  std::string SourcePath;
  std::string OutputName;
  std::string OutputPath;
};

// How the help file's write-outs are made: held in memory and merged (the
// program's way), or each at once as the 1024-byte stream makes them (for
// tests that show that both leave the same). The capacity is the memory
// held; tests make it small to reach every way of carrying out.
struct HelpFileWrites {
  bool Deferred = true;
  WriteBehind::Capacity Capacity = WriteBehind::kDefaultCapacity;
};
inline constexpr HelpFileWrites kDirectHelpFileWrites{.Deferred = false};

// Opens the source, creates the help file, compiles, and returns the exit
// code. Fatal errors leave through FatalExit, and any other exception as it
// came, after the exit cleanup has run.
int Run(const RunFiles& files, Messages& messages, FileSystem& fileSystem,
        HelpFileWrites writes = {});

}  // namespace kolt

#endif  // KOLT_DRIVER_RUN_H_
