// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/output_file.h"

#include <cerrno>
#include <utility>
#include <vector>

#include "platform/file_lookup.h"
#include "tool/checked_output.h"

namespace kolt {
namespace {

// The tag in the name of a file being written beside its target.
constexpr std::string_view kTemporaryTag = "tmp";
// The tags of a directory being built beside its target, and of the one
// that it replaces on its way out.
constexpr std::string_view kStagingTag = "staging";
constexpr std::string_view kReplacedTag = "replaced";

// The file that writing to `path` replaces: a link's target, else the path.
std::string ReplacedPath(FileSystem& fileSystem, const std::string& path) {
  if (fileSystem.KindOf(path, false) != PathKind::kLink) return path;
  Result<std::string> target = fileSystem.ResolvedPath(path);
  // A link that cannot be resolved is itself what gets replaced.
  return target ? target.Value() : path;
}

// Meant to run before anything is created. Equal paths are caught without asking the file system,
// and SameFile covers an input named by another path. A target that does not exist yet is
// accepted.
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

// Closes the handle even when the write failed, and lets the write's error win over the close's. A
// close that fails after a good write still counts as a failure.
Status WriteAndClose(FileSystem& fileSystem, const TemporaryFile& file, std::string_view bytes) {
  Status written = WriteAll(fileSystem, file.Handle, bytes);
  IoResult closed = fileSystem.Close(file.Handle);
  if (written.Ok() && closed.Outcome != IoOutcome::kDone) return WriteFailure(closed.SystemError);
  return written;
}

// Turns "out//" into "out" but leaves "/" alone, since the last character is kept.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string FindOutputFile(FileSystem& fileSystem, std::string_view typed) {
  const std::string names[] = {std::string(typed)};
  return LookUpFileToCreate(fileSystem, names);
}

Status ReplaceFile(FileSystem& fileSystem, const std::string& typed, std::string_view bytes,
                   std::span<const std::string> inputs) {
  Result<StagedFile> staged = StagedFile::Create(fileSystem, typed, inputs);
  if (!staged) return staged.Error();
  // Needs no check here: CheckedOutput remembers the first failure, and Commit returns it.
  staged.Value().Write(bytes);
  return staged.Value().Commit();
}

// The refusals come first, so a refused target leaves no temporary file behind. The link is
// resolved before the temporary file is made, so that the rename in Commit replaces the file the
// link leads to and keeps the link.
Result<StagedFile> StagedFile::Create(FileSystem& fileSystem, const std::string& typed,
                                      std::span<const std::string> inputs) {
  std::string path = FindOutputFile(fileSystem, typed);
  if (Status refused = RefusedTarget(fileSystem, path, inputs); !refused) return refused;
  std::string target = ReplacedPath(fileSystem, path);
  Result<TemporaryFile> temporary = fileSystem.CreateTemporaryFile(target, kTemporaryTag);
  if (!temporary) return temporary.Error();
  return StagedFile(fileSystem, std::move(target), std::move(temporary).Value());
}

StagedFile::StagedFile(FileSystem& fileSystem, std::string target, TemporaryFile file)
    : fileSystem_(&fileSystem),
      target_(std::move(target)),
      staging_(std::move(file.Path)),
      out_(std::make_unique<CheckedOutput>(fileSystem, file.Handle)) {}

// staging_ is emptied explicitly because a non-empty one marks a file still to be committed or
// removed. The moved-from object has no out_ left, and its destructor would otherwise use it in
// Discard.
StagedFile::StagedFile(StagedFile&& other) noexcept
    : fileSystem_(other.fileSystem_),
      target_(std::move(other.target_)),
      staging_(std::exchange(other.staging_, {})),
      out_(std::move(other.out_)) {}

StagedFile::~StagedFile() {
  Discard();
}

void StagedFile::Write(std::string_view bytes) {
  // An empty staging_ means committed, discarded or moved from; after a move out_ is null, so this
  // test has to come first.
  if (!staging_.empty()) out_->Write(bytes);
}

void StagedFile::Rewind() {
  if (!staging_.empty()) out_->Rewind();
}

void StagedFile::Discard() {
  if (staging_.empty()) return;
  // Closes the handle before the file is removed. The status does not matter, as the bytes are
  // being thrown away.
  out_->Finish();
  fileSystem_->Remove(staging_);
  staging_.clear();
}

// A second call, or one after Discard, finds staging_ empty and fails with EBADF.
Status StagedFile::Commit() {
  if (staging_.empty()) return SystemStatus(StatusCode::kCannotWrite, EBADF);
  // Taken out of staging_ at once, so the destructor will not touch the file again; each failure
  // below must therefore remove it itself.
  std::string written = std::exchange(staging_, {});
  // The waiting bytes and the close must succeed before the rename, or an incomplete file could
  // replace a good target.
  if (Status finished = out_->Finish(); !finished) {
    fileSystem_->Remove(written);
    return finished;
  }
  if (Status renamed = fileSystem_->Rename(written, target_); !renamed) {
    fileSystem_->Remove(written);
    return renamed;
  }
  return OkStatus();
}

Result<StagedDirectory> StagedDirectory::Create(FileSystem& fileSystem, std::string target) {
  target = WithoutTrailingSlashes(std::move(target));
  Result<std::string> staging = fileSystem.CreateTemporaryDirectory(target, kStagingTag);
  if (!staging) return staging.Error();
  return StagedDirectory(fileSystem, std::move(target), std::move(staging).Value());
}

// Emptying the other's staging_ keeps its destructor from removing the tree this object now owns.
StagedDirectory::StagedDirectory(StagedDirectory&& other) noexcept
    : fileSystem_(other.fileSystem_),
      target_(std::move(other.target_)),
      staging_(std::exchange(other.staging_, {})) {}

StagedDirectory::~StagedDirectory() {
  Discard();
}

void StagedDirectory::Discard() {
  if (staging_.empty()) return;
  fileSystem_->RemoveTree(staging_);
  staging_.clear();
}

// Returns the first failure of creating, writing or closing. A file left incomplete stays in the
// staging directory and goes with it on Discard.
Status StagedDirectory::WriteFile(const std::string& name, std::string_view bytes) {
  Result<FileHandle> handle = CreateFile(name);
  if (!handle) return handle.Error();
  return WriteAndClose(*fileSystem_, TemporaryFile{staging_ + "/" + name, handle.Value()}, bytes);
}

// The handle passes to the caller, who has to close it.
Result<FileHandle> StagedDirectory::CreateFile(const std::string& name) {
  return fileSystem_->CreateNew(staging_ + "/" + name);
}

// Without an old directory one rename is enough, and carried is not used because there is nothing
// to carry from. On failure staging_ stays set, so Discard still removes the tree.
Status StagedDirectory::Commit(std::span<const std::string> carried) {
  Status placed = OkStatus();
  if (fileSystem_->KindOf(target_, false) == PathKind::kNothing) {
    placed = fileSystem_->Rename(staging_, target_);
  } else {
    placed = Swap(carried);
  }
  if (placed.Ok()) staging_.clear();
  return placed;
}

// The old directory steps aside under a hidden name, the new one takes its
// place, and the old one is removed: two renames, with nothing of either
// directory changed in between, so that no reader ever finds a mix.
Status StagedDirectory::Swap(std::span<const std::string> carried) {
  // Names already moved into the staging directory, which moveBack returns to the old one when a
  // later step fails.
  std::vector<std::string> moved;
  auto moveBack = [&] {
    for (const std::string& name : moved) {
      fileSystem_->Rename(staging_ + "/" + name, target_ + "/" + name);
    }
  };
  // Carried entries move before the directories change places, so the new one is complete when it
  // appears. If "a" moves and "b" fails, "a" goes back and the commit ends.
  for (const std::string& name : carried) {
    if (Status carry = fileSystem_->Rename(target_ + "/" + name, staging_ + "/" + name); !carry) {
      moveBack();
      return carry;
    }
    moved.push_back(name);
  }
  // Creating an empty directory reserves a name for the old one, which is then renamed over it.
  Result<std::string> aside = fileSystem_->CreateTemporaryDirectory(target_, kReplacedTag);
  if (!aside) {
    moveBack();
    return aside.Error();
  }
  if (Status stepped = fileSystem_->Rename(target_, aside.Value()); !stepped) {
    // The reserved directory is still empty here, so it can be removed without touching the old
    // one.
    fileSystem_->RemoveDirectory(aside.Value());
    moveBack();
    return stepped;
  }
  if (Status placed = fileSystem_->Rename(staging_, target_); !placed) {
    // The old directory goes back; if even that fails it stays where it is,
    // whole, under the hidden name.
    if (fileSystem_->Rename(aside.Value(), target_)) moveBack();
    return placed;
  }
  // The new directory is already in place, so a failure to remove the old one does not fail the
  // commit.
  fileSystem_->RemoveTree(aside.Value());
  return OkStatus();
}

}  // namespace kolt
