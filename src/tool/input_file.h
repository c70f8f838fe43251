// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_INPUT_FILE_H_
#define KOLT_TOOL_INPUT_FILE_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kolt {

// The file a tool's argument names, found the way kolt finds its files: the
// name as typed, then with the default extension when its last part has
// none (in small letters unless that part has capitals and no small
// letters), then
// both upper-cased, then each of those with every part of its path matched
// without letter case. The first that exists wins; when none does, the name
// as typed.
std::string FindInputFile(FileSystem& fileSystem, std::string_view typed,
                          std::string_view defaultExtension);

}  // namespace kolt

#endif  // KOLT_TOOL_INPUT_FILE_H_
