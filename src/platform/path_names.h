// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_PATH_NAMES_H_
#define KOLT_PLATFORM_PATH_NAMES_H_

#include <string>
#include <string_view>

namespace kolt {

// Paths as this system writes them: parts split at "/", a path that starts
// with "/" starts at the root. These only take names apart and put them
// together; none of them looks at the file system.

// The last part: "b.txt" of "a/b.txt"; "" of "a/" and of "/".
std::string_view PathFileName(std::string_view path);
// The last part without its extension: "b" of "a/b.txt", "b.tar" of
// "b.tar.gz"; a name that starts with its only dot (".profile"), "." and
// ".." are stems whole.
std::string_view PathStem(std::string_view path);
// The path with the last part's extension (if any) replaced by `extension`,
// which starts with ".": "a/b.md" with ".hlp" gives "a/b.hlp".
std::string PathWithExtension(std::string_view path, std::string_view extension);
// The folder that holds the last part: "a" of "a/b", "a/b" of "a/b/", "/"
// of "/a", "" of "b".
std::string_view ParentPath(std::string_view path);
// `relative` seen from the folder `base`: `relative` itself when it starts
// at the root or `base` is empty, else the two joined by one "/".
std::string JoinPath(std::string_view base, std::string_view relative);
// The same path written plainly: repeated "/" as one, no "." parts, a
// part followed by ".." left out with it, no ".." just below the root; a
// path that comes to nothing is ".". A closing "/" is kept ("a/b/.." is
// "a/"), except after "..".
std::string NormalPath(std::string_view path);

}  // namespace kolt

#endif  // KOLT_PLATFORM_PATH_NAMES_H_
