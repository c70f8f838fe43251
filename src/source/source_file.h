// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_SOURCE_FILE_H_
#define KOLT_SOURCE_SOURCE_FILE_H_

#include <cstddef>
#include <string_view>

namespace kolt {

// The extension of a help source, as kolt names its files: a name typed
// without one gets it.
inline constexpr std::string_view kSourceFileExtension = ".TXT";

// The longest line kolt reads of a source: the bytes of a longer line from
// here on are cut, the next two lost, and the rest read as a line of its own.
inline constexpr std::size_t kLongestSourceLine = 253;

}  // namespace kolt

#endif  // KOLT_SOURCE_SOURCE_FILE_H_
