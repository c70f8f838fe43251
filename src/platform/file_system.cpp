// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "platform/file_system.h"

#include <cerrno>
#include <random>

namespace kolt {
namespace {

// Supplies the fallback answers of a FileSystem that leaves operations out, and builds temporary
// names and tree removal from its virtual calls. Making a temporary file or directory draws a
// random hidden name beside the target, tries it with CreateNew or MakeDirectory, and draws again
// while the name is taken, up to 100 times. Tree removal asks KindOf, lists and recurses, then
// removes the emptied directory. Since these helpers go through the virtual methods, a derived
// class's overrides take effect in them.
constexpr int kTemporaryNameTries = 100;
constexpr std::string_view kNameLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLetters = 6;

Status Unsupported() {
  return SystemStatus(StatusCode::kUnsupported, ENOSYS);
}

// "DIR/.NAME.TAG-" for a target "DIR/NAME"; a target with a closing slash
// names its directory by the part before it.
std::string TemporaryPrefix(std::string target, std::string_view tag) {
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  // With tag "tmp", "out/prog" gives "out/.prog.tmp-" and "build/" gives ".build.tmp-".
  std::size_t slash = target.rfind('/');
  std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  return directory + "." + name + "." + std::string(tag) + "-";
}

// Tries names until `make` makes one that did not exist. A failure for
// another reason than a name already taken ends the tries: `code` with the
// system's error code.
template <typename Make>
Result<std::string> MakeUnderNewName(const std::string& target, std::string_view tag, Make make,
                                     StatusCode code) {
  std::string prefix = TemporaryPrefix(target, tag);
  std::random_device seed;
  std::mt19937 pick(seed());
  std::uniform_int_distribution<std::size_t> letter(0, kNameLetters.size() - 1);
  // Starting at EEXIST lets the loop begin, and is also what is reported when every try met a
  // taken name.
  int error = EEXIST;
  for (int attempt = 0; attempt < kTemporaryNameTries && error == EEXIST; ++attempt) {
    std::string candidate = prefix;
    for (std::size_t i = 0; i < kRandomLetters; ++i) candidate += kNameLetters[letter(pick)];
    Status made = make(candidate);
    if (made.Ok()) return candidate;
    // A failure without a system code counts as a taken name and is tried again.
    error = made.SystemError != 0 ? made.SystemError : EEXIST;
  }
  return SystemStatus(code, error);
}

}  // namespace

// A directory also comes out as kFile here, so a file system with directories must override this
// for RemoveTree to descend into them.
PathKind FileSystem::KindOf(const std::string& path, bool) {
  return QueryAttributes(path) ? PathKind::kFile : PathKind::kNothing;
}

Result<std::string> FileSystem::ResolvedPath(const std::string&) {
  return Unsupported();
}

Status FileSystem::Rename(const std::string& /*from*/, const std::string& /*to*/) {
  return SystemStatus(StatusCode::kCannotWrite, ENOSYS);
}

Status FileSystem::MakeDirectory(const std::string&) {
  return Unsupported();
}

Status FileSystem::RemoveDirectory(const std::string&) {
  return Unsupported();
}

Result<MappedFile> FileSystem::Map(const std::string&) {
  return Unsupported();
}

bool FileSystem::IsTerminal(FileHandle) {
  return false;
}

Result<TemporaryFile> FileSystem::CreateTemporaryFile(const std::string& target,
                                                      std::string_view tag) {
  FileHandle handle = kNoFile;
  auto made = MakeUnderNewName(
      target, tag,
      [&](const std::string& candidate) {
        Result<FileHandle> created = CreateNew(candidate);
        if (!created) return created.Error();
        handle = created.Value();
        return OkStatus();
      },
      StatusCode::kCannotOpen);
  if (!made) return made.Error();
  return TemporaryFile{std::move(made).Value(), handle};
}

Result<std::string> FileSystem::CreateTemporaryDirectory(const std::string& target,
                                                         std::string_view tag) {
  // Only the system code of a failed MakeDirectory survives, so an unsupported one is reported as
  // kCannotWrite with ENOSYS.
  return MakeUnderNewName(
      target, tag, [&](const std::string& candidate) { return MakeDirectory(candidate); },
      StatusCode::kCannotWrite);
}

Status FileSystem::RemoveTree(const std::string& path) {
  // Not following links makes a link to a directory go to Remove below, which leaves the directory
  // it points to alone.
  PathKind kind = KindOf(path, false);
  if (kind == PathKind::kNothing) return OkStatus();
  if (kind == PathKind::kDirectory) {
    Status first;
    // One failure does not stop the rest from being removed. The first is kept, because it
    // explains why removing the directory itself then fails.
    for (const std::string& name : ListDirectory(path)) {
      if (name == "." || name == "..") continue;
      Status removed = RemoveTree(path + "/" + name);
      if (first.Ok() && !removed.Ok()) first = std::move(removed);
    }
    Status removed = RemoveDirectory(path);
    return first.Ok() ? removed : first;
  }
  Status removed = Remove(path);
  // The file may have vanished since KindOf saw it, which is the wanted result.
  return removed.SystemError == ENOENT ? OkStatus() : removed;
}

}  // namespace kolt
