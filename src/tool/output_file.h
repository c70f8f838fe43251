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

// Writes a tool's output file so that a run that fails leaves whatever the
// name held before as it was: the bytes go to a new file beside it, which
// takes the name only once all of them are written and the file is closed.
// A name that is one of `inputs` (by any path or link) is refused, and so is
// one that names something other than a regular file; a link to a file is
// followed and its target replaced. The status's message is the one-line
// reason of a failure.
Status ReplaceFile(FileSystem& fileSystem, const std::string& path, std::string_view bytes,
                   std::span<const std::string> inputs);

}  // namespace kolt

#endif  // KOLT_TOOL_OUTPUT_FILE_H_
