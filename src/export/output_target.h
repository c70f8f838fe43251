// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_OUTPUT_TARGET_H_
#define KOLT_EXPORT_OUTPUT_TARGET_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"

namespace kolt {

// Where an export is built and how it is put in place: under a temporary
// name next to its final place, renamed there only once it is complete, so
// that a failed export leaves nothing half-written. A directory that an
// earlier export wrote keeps every file it did not write.
class OutputTarget {
 public:
  // The name of the list, inside a directory, of the files an export wrote.
  static constexpr const char* kManifestName = ".kolt-export";

  // "-" for a file is standard output. Gives the text to report when the
  // output cannot go there: it exists and force is not set, or it is
  // something that an export cannot replace.
  static std::optional<std::string> Check(const std::string& path, bool directory, bool force);

  OutputTarget(std::string path, bool directory);
  ~OutputTarget();
  OutputTarget(const OutputTarget&) = delete;
  OutputTarget& operator=(const OutputTarget&) = delete;

  // Makes the temporary place; the text to report when it cannot.
  std::optional<std::string> Stage();
  // Where to write a file of the export: a name inside the directory, or for
  // a one-file export the file itself (name ignored).
  std::string StagedPath(const std::string& name) const;
  // Puts the export in place; files are the names written in the directory.
  // Standard output takes a one-file export for "-".
  std::optional<std::string> Commit(const std::vector<std::string>& files, bool force,
                                    Console& standardOutput);

 private:
  std::optional<std::string> CommitDirectory(const std::vector<std::string>& files, bool force);
  void RemoveStaging();

  std::string path_;
  bool directory_ = false;
  std::string staging_;
};

}  // namespace kolt

#endif  // KOLT_EXPORT_OUTPUT_TARGET_H_
