// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_FILE_CONTENTS_H_
#define KOLT_TOOL_FILE_CONTENTS_H_

#include <string>

#include "common/status.h"
#include "platform/file_system.h"

namespace kolt {

// The whole of a file, read through the file system; a failure's message
// is "PATH: " and the system's reason. A file of more than `mostBytes` is
// not read to its end: kRefused, with no message of its own.
Result<std::string> ReadFileContents(FileSystem& fileSystem, const std::string& path,
                                     std::size_t mostBytes = std::string::npos);

}  // namespace kolt

#endif  // KOLT_TOOL_FILE_CONTENTS_H_
