// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_OUTPUT_FILE_H_
#define KOLT_TOOL_OUTPUT_FILE_H_

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "tool/checked_output.h"

namespace kolt {

// The file that a tool's output argument names, found the way kolt finds
// the help file it writes: an existing file whatever its letter case, else
// the name as typed in its folders found whatever their letter case.
std::string FindOutputFile(FileSystem& fileSystem, std::string_view typed);

// Writes a tool's output file (found by FindOutputFile) so that a run that
// fails leaves whatever the name held before as it was: the bytes go to a new file beside it, which
// takes the name only once all of them are written and the file is closed.
// A name that is one of `inputs` (by any path or link) is refused, and so is
// one that names something other than a regular file; a link to a file is
// followed and its target replaced. The status's message is the one-line
// reason of a failure.
Status ReplaceFile(FileSystem& fileSystem, const std::string& path, std::string_view bytes,
                   std::span<const std::string> inputs);

// A tool's output file written a piece at a time, with what ReplaceFile
// promises: the pieces go, 64 KiB at a time, to a new file beside the name,
// which takes the name at Commit once all of them are written and the file
// is closed. One that goes without Commit removes what it wrote, so a run
// that fails part-way leaves whatever the name held as it was. A write that
// fails drops the rest; Commit then says why.
class StagedFile final : public Console {
 public:
  // Refuses the name as ReplaceFile does, else makes the file beside it.
  static Result<StagedFile> Create(FileSystem& fileSystem, const std::string& typed,
                                   std::span<const std::string> inputs);

  StagedFile(StagedFile&& other) noexcept;
  StagedFile& operator=(StagedFile&&) = delete;
  StagedFile(const StagedFile&) = delete;
  ~StagedFile() override;

  void Write(std::string_view bytes) override;
  // Writes out what waits, closes the file and renames it to its name.
  Status Commit();
  // Removes what is written (also done when it goes without Commit).
  void Discard();
  // Takes back what is written: the file holds nothing again.
  void Rewind();

 private:
  StagedFile(FileSystem& fileSystem, std::string target, TemporaryFile file);

  FileSystem* fileSystem_;
  std::string target_;
  std::string staging_;  // empty once committed or discarded
  std::unique_ptr<CheckedOutput> out_;
};

// A tool's output directory, built under a hidden name beside its target
// and put in the target's place whole, so that the directory that was there
// or the new one stands, never a mix of both. One that goes without Commit
// removes what it staged.
class StagedDirectory {
 public:
  // Makes the hidden directory beside `target` (trailing slashes ignored).
  static Result<StagedDirectory> Create(FileSystem& fileSystem, std::string target);

  StagedDirectory(StagedDirectory&& other) noexcept;
  StagedDirectory& operator=(StagedDirectory&&) = delete;
  StagedDirectory(const StagedDirectory&) = delete;
  ~StagedDirectory();

  // The target, without trailing slashes.
  const std::string& Target() const { return target_; }
  // Writes one file into the staged directory.
  Status WriteFile(const std::string& name, std::string_view bytes);
  // Makes one new file in the staged directory, for its bytes to be written
  // a piece at a time (see CheckedOutput); the caller closes it.
  Result<FileHandle> CreateFile(const std::string& name);
  // Puts the staged directory in the target's place. The directory there
  // before, if any, goes; the entries of it named in `carried` move into
  // the new one first. A failure leaves the old directory as it was.
  Status Commit(std::span<const std::string> carried);
  // Removes what is staged (also done when it goes without Commit).
  void Discard();

 private:
  StagedDirectory(FileSystem& fileSystem, std::string target, std::string staging)
      : fileSystem_(&fileSystem), target_(std::move(target)), staging_(std::move(staging)) {}
  Status Swap(std::span<const std::string> carried);

  FileSystem* fileSystem_;
  std::string target_;
  std::string staging_;  // empty once committed or discarded
};

}  // namespace kolt

#endif  // KOLT_TOOL_OUTPUT_FILE_H_
