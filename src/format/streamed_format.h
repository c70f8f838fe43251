// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_FORMAT_STREAMED_FORMAT_H_
#define KOLT_FORMAT_STREAMED_FORMAT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/file_system.h"

namespace kolt {

// The most of a source read at once when laid out from its file: whole
// topics up to about this many bytes (one topic that is longer is read
// whole).
inline constexpr std::size_t kFormatWindowSize = 1024 * 1024;

// Takes the layout of a source a window at a time, in order: the window's
// bytes in the source and as laid out (the same bytes where nothing changes).
struct StreamedLayout {
  bool Changed = false;  // the layout is not the source's bytes
  // As FormattedSource's: paragraphs left as they are.
  bool ParagraphsKept = false;
};

// Takes the layout of a source a window at a time, in order: the window's
// bytes in the source and as laid out (the same bytes where nothing changes),
// after being told what the layout is.
class LayoutWindows {
 public:
  virtual ~LayoutWindows() = default;
  virtual void Start(const StreamedLayout& layout) = 0;
  virtual void Window(std::string_view before, std::string_view after) = 0;
  // Whether the windows need the source's bytes beside the layout (a diff
  // does). Without, the layout comes in pieces of the file that was proved,
  // each with an empty `before`.
  virtual bool NeedsSource() const { return true; }
};

// Lays out the source file at `path` as FormatSource lays out its bytes,
// reading it a window of whole topics at a time so that what is held is a
// window, not the source. The proof is the same: the source and the layout
// are both compiled, into help files beside the source that are removed at
// the end, and the layout is given only when the help files are the same
// byte for byte and kolt's messages the same; otherwise the tidied layout,
// then the source itself. `out` is given the windows once the layout is
// proved, and is given nothing when the source is refused.
Result<StreamedLayout> FormatSourceFile(FileSystem& files, const std::string& path,
                                        std::size_t width, LayoutWindows& out,
                                        std::size_t windowSize = kFormatWindowSize);

}  // namespace kolt

#endif  // KOLT_FORMAT_STREAMED_FORMAT_H_
