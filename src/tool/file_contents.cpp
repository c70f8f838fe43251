// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/file_contents.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kolt {

Result<std::string> ReadFileContents(FileSystem& fileSystem, const std::string& path,
                                     std::size_t mostBytes) {
  Result<FileHandle> opened = fileSystem.OpenRead(path);
  if (!opened) return WithPath(path, opened.Error());
  FileHandle file = opened.Value();
  std::string contents;
  // Room made once where the size is known: a large file is not held twice
  // while its string grows.
  if (std::int32_t size = 0; fileSystem.Size(file, size).Outcome == IoOutcome::kDone && size > 0 &&
                             static_cast<std::size_t>(size) <= mostBytes) {
    contents.reserve(static_cast<std::size_t>(size));
  }
  std::array<std::byte, 64 * 1024> block;
  for (;;) {
    IoResult read = fileSystem.Read(file, block);
    if (read.Outcome != IoOutcome::kDone) {
      fileSystem.Close(file);
      return WithPath(path, SystemStatus(StatusCode::kCannotRead, read.SystemError));
    }
    if (read.Count == 0) break;
    contents.append(reinterpret_cast<const char*>(block.data()), read.Count);
    if (contents.size() > mostBytes) {
      fileSystem.Close(file);
      return Status{StatusCode::kRefused, {}, 0};
    }
  }
  fileSystem.Close(file);
  return contents;
}

}  // namespace kolt
