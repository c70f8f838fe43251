// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_OUTPUT_TARGET_H_
#define KOLT_EXPORT_OUTPUT_TARGET_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "tool/output_file.h"

namespace kolt {

// Where an export goes and how it is put in place: a one-file export is
// written whole under a temporary name beside its place and renamed there;
// a site is built in a hidden directory beside its place and swapped in
// whole, so that the old site or the new one stands, never a mix. A
// directory that an earlier export wrote keeps every file it did not write.
// Nothing is written over an input of the export.
class OutputTarget {
 public:
  // The name of the list, inside a directory, of the files an export wrote.
  static constexpr const char* kManifestName = ".kolt-export";

  // "-" for a file is standard output; a directory's trailing slashes do
  // not count. `inputs` are the files the export reads.
  OutputTarget(FileSystem& fileSystem, std::string path, bool directory,
               std::vector<std::string> inputs);

  // Whether the output can go there; the message says why not: it is an
  // input, it exists and force is not set, or it is something that an
  // export cannot replace.
  Status Check(bool force) const;
  // Makes the hidden directory of a site, or the file beside a one-file
  // export's place that its bytes go to as they are made.
  Status Stage();
  // Where a one-file export writes its bytes, once staged: the staged file,
  // or standard output for "-".
  Console& FileOutput(Console& standardOutput);
  // Whether what went to FileOutput can be taken back (not on standard
  // output), and taking it back: the staged file holds nothing again.
  bool CanRewindFile() const { return stagedFile_.has_value(); }
  void RewindFile() { stagedFile_->Rewind(); }
  // Writes one file of the site into the hidden directory. Refused once a
  // signal has asked the program to stop, so that the export ends early.
  Status WriteFile(const std::string& name, std::string_view bytes);
  // Begins one file of the site in the hidden directory, for a file too
  // large to be held whole: its pieces go out 64 KiB at a time, and
  // FinishFile closes it with what WriteFile would have said.
  Result<std::unique_ptr<CheckedOutput>> BeginFile(const std::string& name);
  Status FinishFile(const std::string& name, CheckedOutput& file);
  // Puts the site in place; files are the names written.
  Status CommitDirectory(const std::vector<std::string>& files, bool force);
  // Puts a one-file export in place (nothing to do for standard output).
  Status CommitFile(bool force);

 private:
  std::vector<std::string> ReadManifest() const;
  bool Holds(const std::string& name) const;

  FileSystem& fileSystem_;
  std::string path_;
  bool directory_ = false;
  std::vector<std::string> inputs_;
  std::optional<StagedDirectory> staged_;
  std::optional<StagedFile> stagedFile_;
};

}  // namespace kolt

#endif  // KOLT_EXPORT_OUTPUT_TARGET_H_
