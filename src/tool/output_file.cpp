// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/output_file.h"

#include <cerrno>

#include "platform/file_lookup.h"
#include "tool/checked_output.h"

namespace kolt {
namespace {

// The tag in the name of a file being written beside its target.
constexpr std::string_view kTemporaryTag = "tmp";

// The file that writing to `path` replaces: a link's target, else the path.
std::string ReplacedPath(FileSystem& fileSystem, const std::string& path) {
  if (fileSystem.KindOf(path, false) != PathKind::kLink) return path;
  Result<std::string> target = fileSystem.ResolvedPath(path);
  return target ? target.Value() : path;
}

Status RefusedTarget(FileSystem& fileSystem, const std::string& path,
                     std::span<const std::string> inputs) {
  for (const std::string& input : inputs) {
    if (input == path || fileSystem.SameFile(input, path)) {
      return {StatusCode::kRefused, "the output would overwrite the input " + input, 0};
    }
  }
  PathKind kind = fileSystem.KindOf(path, true);
  if (kind != PathKind::kNothing && kind != PathKind::kFile) {
    return {StatusCode::kRefused, "not a regular file", 0};
  }
  return OkStatus();
}

int WriteAndClose(FileSystem& fileSystem, const TemporaryFile& file, std::string_view bytes) {
  int error = WriteAll(fileSystem, file.Handle, bytes);
  IoResult closed = fileSystem.Close(file.Handle);
  if (error == 0 && closed.outcome != IoOutcome::kDone) error = closed.systemError;
  return error;
}

}  // namespace

std::string FindOutputFile(FileSystem& fileSystem, std::string_view typed) {
  const std::string names[] = {std::string(typed)};
  return LookUpFileToCreate(fileSystem, names);
}

Status ReplaceFile(FileSystem& fileSystem, const std::string& typed, std::string_view bytes,
                   std::span<const std::string> inputs) {
  std::string path = FindOutputFile(fileSystem, typed);
  if (Status refused = RefusedTarget(fileSystem, path, inputs); !refused) return refused;
  std::string target = ReplacedPath(fileSystem, path);
  Result<TemporaryFile> temporary = fileSystem.CreateTemporaryFile(target, kTemporaryTag);
  if (!temporary) return temporary.Error();
  int error = WriteAndClose(fileSystem, temporary.Value(), bytes);
  if (error != 0) {
    fileSystem.Remove(temporary.Value().Path);
    return SystemStatus(
        error == ENOSPC || error == EFBIG ? StatusCode::kDiskFull : StatusCode::kCannotWrite,
        error);
  }
  error = fileSystem.Rename(temporary.Value().Path, target);
  if (error != 0) {
    fileSystem.Remove(temporary.Value().Path);
    return SystemStatus(StatusCode::kCannotWrite, error);
  }
  return OkStatus();
}

}  // namespace kolt
