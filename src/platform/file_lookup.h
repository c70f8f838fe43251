// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_FILE_LOOKUP_H_
#define KOLT_PLATFORM_FILE_LOOKUP_H_

#include <span>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kolt {

// Finds the file that a typed name means on a file system where letter case
// matters. Each name of `names` is tried in order as it stands; then each in
// the same order with every part of its path matched without regard to
// ASCII letter case (the entries of a directory in byte order, and a part
// that exists as written before any other). The first path that exists wins;
// when none does, the first name comes back unchanged.
std::string LookUpFile(FileSystem& fileSystem, std::span<const std::string> names);

// Where the file that `names` mean is to be written: the file that
// LookUpFile finds when one exists; otherwise the first name with the
// folders above its last part found as LookUpFile finds a path, whatever
// their letter case, and the last part as written. When the folders are not
// found either, the first name unchanged.
std::string LookUpFileToCreate(FileSystem& fileSystem, std::span<const std::string> names);

}  // namespace kolt

#endif  // KOLT_PLATFORM_FILE_LOOKUP_H_
