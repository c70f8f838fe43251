// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_DRIVER_DRIVER_H_
#define KOLT_DRIVER_DRIVER_H_

#include <span>
#include <string_view>

#include "platform/console.h"
#include "platform/file_system.h"

namespace kolt {

// The program on a console and a file system of the caller's: `arguments`
// without the program's name. Returns the exit code; no exception leaves it.
int RunCompiler(std::span<const std::string_view> arguments, Console& console,
                FileSystem& fileSystem);

// The whole program: banner, command line, run. `arguments` is main's argv,
// the program's own name first. Returns the exit code; every way the program
// ends, fatal errors included, comes back through here.
int RunDriver(std::span<char*> arguments);

}  // namespace kolt

#endif  // KOLT_DRIVER_DRIVER_H_
