// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_OUTPUT_FILE_H_
#define KOLT_TOOL_OUTPUT_FILE_H_

#include <span>
#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/file_system.h"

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
