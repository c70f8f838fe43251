// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_SOURCE_PREVIEW_H_
#define KOLT_VIEWER_SOURCE_PREVIEW_H_

#include <cstddef>
#include <string>

#include "platform/file_system.h"
#include "viewer/help_document.h"

namespace kolt {

// The largest source the preview compiles: it holds the source, the help
// file and the document in memory at once.
inline constexpr std::size_t kMostPreviewSource = 32 * 1024 * 1024;

// A help source shown as kolt would compile it, without a help file on the
// disk.
class SourcePreview {
 public:
  SourcePreview(FileSystem& files, std::string path) : files_(files), path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  // Reads the source and compiles it in memory. A source that cannot be
  // read, is larger than kMostPreviewSource or does not compile gives the
  // one line to show for it as the status's message instead: for a kolt
  // error, the source's name, the line and the column of its cause, and
  // kolt's text.
  Result<HelpDocument> Build() const;

 private:
  FileSystem& files_;
  std::string path_;
};

}  // namespace kolt

#endif  // KOLT_VIEWER_SOURCE_PREVIEW_H_
