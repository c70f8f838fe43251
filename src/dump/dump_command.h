#ifndef KOLT_DUMP_DUMP_COMMAND_H_
#define KOLT_DUMP_DUMP_COMMAND_H_

#include <span>
#include <string_view>

#include "platform/console.h"
#include "platform/file_system.h"

namespace kolt {

// Exit codes of kolt-dump.
inline constexpr int kDumpExitOk = 0;
inline constexpr int kDumpExitProblem = 1;   // a damaged file, or a problem --check reports
inline constexpr int kDumpExitUnusable = 2;  // no help file, unreadable, or a wrong command line

extern const std::string_view kDumpUsage;

// The kolt-dump program: `arguments` without the program's own name.
// Everything it prints goes to the console; returns the exit code.
int RunDumpCommand(std::span<const std::string_view> arguments, Console& console,
                   FileSystem& fileSystem);

}  // namespace kolt

#endif  // KOLT_DUMP_DUMP_COMMAND_H_
