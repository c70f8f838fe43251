// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_LINE_ENDS_H_
#define KOLT_SOURCE_LINE_ENDS_H_

#include "platform/file_system.h"
#include "stream/object_stream.h"

namespace kolt {

// How the line reader is to find line ends in one source, decided once when
// the source is opened.
struct LineEnds {
  // The source holds LF bytes but no CR at all: a file saved with this
  // platform's own line ends. Every LF then counts as CR LF. A source that
  // holds any CR is read with CR as the only line end, a bare LF being text.
  bool LineFeedEndsLines = false;
};

// Looks at a freshly opened source: skips a UTF-8 byte-order mark at its very
// start, and for a regular file scans it up to its first CR to choose its
// line ends, then seeks back. A pipe cannot be read twice, so it keeps CR
// line ends. The stream's Status is left as it was: the scan never reads past
// the end.
LineEnds ExamineSource(ObjectStream& source, FileSystem& fileSystem);

}  // namespace kolt

#endif  // KOLT_SOURCE_LINE_ENDS_H_
