// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/output_file.h"

#include <cerrno>
#include <filesystem>
#include <random>

#include "tool/checked_output.h"
#include "tool/diagnostics.h"

namespace kolt {
namespace {

constexpr int kTemporaryNameTries = 100;

// The file that writing to `path` replaces: a link's target, else the path.
std::string ReplacedPath(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_symlink(path, error)) return path;
  std::filesystem::path target = std::filesystem::canonical(path, error);
  return error ? path : target.string();
}

std::optional<std::string> RefusedTarget(FileSystem& fileSystem, const std::string& path,
                                         std::span<const std::string> inputs) {
  for (const std::string& input : inputs) {
    if (input == path || fileSystem.SameFile(input, path)) {
      return "the output would overwrite the input " + input;
    }
  }
  std::error_code error;
  std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    return "not a regular file";
  }
  return std::nullopt;
}

struct TemporaryFile {
  std::string Path;
  FileHandle Handle = kNoFile;
};

// A hidden name in the same directory, so that the rename stays on one file
// system and replaces the name in one step.
std::optional<TemporaryFile> CreateTemporary(FileSystem& fileSystem, const std::string& path,
                                             int& error) {
  std::filesystem::path target(path);
  std::filesystem::path directory = target.parent_path();
  std::string base = target.filename().string();
  std::random_device seed;
  std::mt19937 pick(seed());
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    std::string name = "." + base + "." + std::to_string(pick() % 1000000) + ".tmp";
    std::string candidate = (directory / name).string();
    FileHandle handle = fileSystem.CreateNew(candidate, error);
    if (handle != kNoFile) return TemporaryFile{candidate, handle};
    if (error != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

int WriteAndClose(FileSystem& fileSystem, const TemporaryFile& file, std::string_view bytes) {
  int error = WriteAll(fileSystem, file.Handle, bytes);
  IoResult closed = fileSystem.Close(file.Handle);
  if (error == 0 && closed.outcome != IoOutcome::kDone) error = closed.systemError;
  return error;
}

}  // namespace

std::optional<std::string> ReplaceFile(FileSystem& fileSystem, const std::string& path,
                                       std::string_view bytes,
                                       std::span<const std::string> inputs) {
  if (auto refused = RefusedTarget(fileSystem, path, inputs)) return refused;
  std::string target = ReplacedPath(path);
  int error = 0;
  std::optional<TemporaryFile> temporary = CreateTemporary(fileSystem, target, error);
  if (!temporary) return SystemErrorText(error != 0 ? error : EEXIST);
  error = WriteAndClose(fileSystem, *temporary, bytes);
  if (error == 0) error = fileSystem.Rename(temporary->Path, target);
  if (error != 0) {
    fileSystem.Remove(temporary->Path);
    return SystemErrorText(error);
  }
  return std::nullopt;
}

}  // namespace kolt
