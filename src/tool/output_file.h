// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_OUTPUT_FILE_H_
#define KOLT_TOOL_OUTPUT_FILE_H_

#include <span>
#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/file_system.h"

namespace kolt {

// The file that a tool's output argument names, found the way kolt finds
// the help file it writes: an existing file whatever its letter case, else
// the name as typed in its folders found whatever their letter case.
std::string FindOutputFile(FileSystem& fileSystem, std::string_view typed);

// Writes a tool's output file (found by FindOutputFile) so that a run that
// fails leaves whatever the name held before as it was: the bytes go to a new file beside it, which
// takes the name only once all of them are written and the file is closed.
// A name that is one of `inputs` (by any path or link) is refused, and so is
// one that names something other than a regular file; a link to a file is
// followed and its target replaced. The status's message is the one-line
// reason of a failure.
Status ReplaceFile(FileSystem& fileSystem, const std::string& path, std::string_view bytes,
                   std::span<const std::string> inputs);

}  // namespace kolt

#endif  // KOLT_TOOL_OUTPUT_FILE_H_
