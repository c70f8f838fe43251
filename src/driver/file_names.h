// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_DRIVER_FILE_NAMES_H_
#define KOLT_DRIVER_FILE_NAMES_H_

#include <optional>
#include <string>
#include <string_view>

#include "common/short_string.h"
#include "helpformat/help_file_format.h"
#include "platform/file_system.h"
#include "source/source_file.h"

namespace kolt {

inline constexpr std::size_t kMaxFileName = 79;

// The name a file is shown by: the first 79 bytes of `name`, upper-cased,
// with `extension` (its first 4 bytes) put in place of the extension when
// `force` is set or the name has none. Directory separators are "\", ":" and
// "/"; only the first dot after them starts the extension. A name that keeps
// its own extension is returned whole; one that gets the given extension has
// its directory cut to 67 bytes and its base to 8.
ShortString DeriveFileName(std::string_view name, std::string_view extension, bool force);

// The same derivation as the user typed it, for reaching the file: letter
// case is kept, "\" becomes "/", and an added extension is in lower case
// unless the base name it follows has capitals and no lower-case letters.
std::string DeriveFilePath(std::string_view name, std::string_view extension, bool force);

// The existence test: true when the first 79 bytes of `name` name anything,
// a directory included.
bool FileIsPresent(FileSystem& fileSystem, std::string_view name);

// `path` itself when it names something; else the path upper-cased, as the
// messages show it; else a path whose every part matches `path`'s without
// regard to letter case; else `path` unchanged (LookUpFile's rules).
std::string FindFile(FileSystem& fileSystem, std::string_view path);
// The same for a file to write, which need not exist yet: when it does not,
// the folders above it are found whatever their letter case, and the last
// part is `path`'s (LookUpFileToCreate's rules).
std::string FindFileToCreate(FileSystem& fileSystem, std::string_view path);

// A file of the run: the name messages show, and the path that reaches it.
struct NamedFile {
  std::string Name;
  std::string Path;
};

// The source named by the first command-line argument.
NamedFile LocateSource(FileSystem& fileSystem, std::string_view argument);

// The help file: named by the second argument when there is one, else after
// the source (its directory and base name, with the help file extension).
NamedFile LocateHelpFile(FileSystem& fileSystem, const NamedFile& source,
                         std::optional<std::string_view> argument);

}  // namespace kolt

#endif  // KOLT_DRIVER_FILE_NAMES_H_
