// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/output_target.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

namespace kolt {
namespace {

namespace fs = std::filesystem;

bool IsStandardOutput(const std::string& path, bool directory) {
  return !directory && path == "-";
}

std::set<std::string> ReadManifest(const fs::path& directory) {
  std::set<std::string> names;
  std::ifstream manifest(directory / OutputTarget::kManifestName);
  std::string name;
  while (std::getline(manifest, name)) {
    // Only plain names inside the directory: a list that was tampered with
    // cannot make an export delete anything elsewhere.
    if (!name.empty() && name.find('/') == std::string::npos && name != "." && name != "..") {
      names.insert(name);
    }
  }
  return names;
}

std::string Reason(const std::error_code& error) {
  return error.message();
}

}  // namespace

std::optional<std::string> OutputTarget::Check(const std::string& path, bool directory,
                                               bool force) {
  if (IsStandardOutput(path, directory)) return std::nullopt;
  std::error_code error;
  fs::file_status status = fs::symlink_status(path, error);
  if (!fs::exists(status)) return std::nullopt;
  if (directory) {
    if (!fs::is_directory(status)) return std::string("exists and is no directory");
    if (!force) return std::string("exists (--force replaces what an earlier export wrote)");
    bool empty = fs::is_empty(path, error);
    if (!empty && !fs::exists(fs::path(path) / kManifestName)) {
      return std::string("holds files that no earlier export wrote; not replaced");
    }
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) return std::string("exists and is no regular file");
  if (!force) return std::string("exists (--force replaces it)");
  return std::nullopt;
}

OutputTarget::OutputTarget(std::string path, bool directory)
    : path_(std::move(path)), directory_(directory) {}

OutputTarget::~OutputTarget() {
  RemoveStaging();
}

void OutputTarget::RemoveStaging() {
  if (staging_.empty()) return;
  std::error_code error;
  fs::remove_all(staging_, error);
  staging_.clear();
}

std::optional<std::string> OutputTarget::Stage() {
  fs::path parent;
  std::string base;
  if (IsStandardOutput(path_, directory_)) {
    parent = fs::temp_directory_path();
    base = "kolt-export";
  } else {
    fs::path final(path_);
    parent = final.parent_path().empty() ? fs::path(".") : final.parent_path();
    base = final.filename().string();
  }
  std::string pattern = (parent / ("." + base + ".kolt-export-XXXXXX")).string();
  if (directory_) {
    if (::mkdtemp(pattern.data()) == nullptr) return "cannot make a directory beside it";
  } else {
    int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) return std::string("cannot make a file beside it");
    ::close(descriptor);
  }
  staging_ = pattern;
  return std::nullopt;
}

std::string OutputTarget::StagedPath(const std::string& name) const {
  return directory_ ? (fs::path(staging_) / name).string() : staging_;
}

std::optional<std::string> OutputTarget::Commit(const std::vector<std::string>& files, bool force,
                                                Console& standardOutput) {
  if (directory_) return CommitDirectory(files, force);
  std::error_code error;
  if (IsStandardOutput(path_, directory_)) {
    std::ifstream staged(staging_, std::ios::binary);
    std::string chunk(64 * 1024, '\0');
    while (staged.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
           staged.gcount() > 0) {
      standardOutput.Write(
          std::string_view(chunk).substr(0, static_cast<std::size_t>(staged.gcount())));
    }
    RemoveStaging();
    return std::nullopt;
  }
  if (std::optional<std::string> refused = Check(path_, false, force)) return refused;
  fs::permissions(staging_,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::others_read,
                  error);
  fs::rename(staging_, path_, error);
  if (error) return Reason(error);
  staging_.clear();
  return std::nullopt;
}

std::optional<std::string> OutputTarget::CommitDirectory(const std::vector<std::string>& files,
                                                         bool force) {
  std::error_code error;
  {
    std::ofstream manifest(fs::path(staging_) / kManifestName);
    for (const std::string& name : files) manifest << name << '\n';
    if (!manifest) return std::string("cannot write the list of files");
  }
  fs::permissions(staging_,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  error);
  if (!fs::exists(path_)) {
    fs::rename(staging_, path_, error);
    if (error) return Reason(error);
    staging_.clear();
    return std::nullopt;
  }
  if (std::optional<std::string> refused = Check(path_, true, force)) return refused;
  fs::path target(path_);
  std::set<std::string> earlier = ReadManifest(target);
  for (const std::string& name : files) {
    if (fs::exists(fs::symlink_status(target / name, error)) && !earlier.contains(name)) {
      return "holds " + name + ", which no earlier export wrote; not replaced";
    }
  }
  for (const std::string& name : earlier) fs::remove(target / name, error);
  for (const std::string& name : files) {
    fs::rename(fs::path(staging_) / name, target / name, error);
    if (error) return Reason(error);
  }
  fs::rename(fs::path(staging_) / kManifestName, target / kManifestName, error);
  if (error) return Reason(error);
  RemoveStaging();
  return std::nullopt;
}

}  // namespace kolt
