// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_SOURCE_SCAN_H_
#define KOLT_CHECK_SOURCE_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/source_window.h"

namespace kolt::check {

// A TAB or NUL byte, the first of its kind on its line.
struct NotableByte {
  std::int32_t Offset = 0;
  bool Nul = false;
};

// What the line-level checks need of a source's bytes, found in one pass
// over them instead of one pass for each check.
struct ScannedSource {
  // Offsets at which lines begin, as an editor splits them: after LF, after
  // CR LF, and after a CR that no LF follows. Element 0 is 0.
  std::vector<std::int32_t> LineStarts{0};
  // The lines (counted from 0) that may hold a directive: those that start
  // with ";", blanks and kDirectivePrefix, and those that start with ";"
  // where the bytes scanned with it end before that is known.
  std::vector<std::int32_t> DirectiveLines;
  std::vector<NotableByte> TabsAndNuls;
  // The first byte of a UTF-8 character and the first byte above 0x7F that
  // starts none.
  std::optional<std::int32_t> FirstUtf8;
  std::optional<std::int32_t> FirstOther;
  std::size_t CarriageReturns = 0;
  std::size_t LineFeeds = 0;
  // Line ends that kolt reads otherwise than an editor, when a CR ends
  // kolt's lines: every LF before the first CR ends one of the first lines,
  // so only their count is kept; then the starts of the lines after each LF
  // without its CR, and after each CR without its LF that a byte follows.
  std::size_t LinesBeforeFirstCr = 0;
  std::vector<std::int32_t> AfterLoneLineFeeds;
  std::vector<std::int32_t> AfterLoneCarriageReturns;
};

// Goes through a source piece by piece, in order, into a ScannedSource.
class SourceScanner {
 public:
  // The bytes [base, base + piece) of the source, every byte before them
  // having been scanned. `bytes` starts at base and holds three bytes past
  // the piece where the source has them (for a CR LF or a UTF-8 character
  // that the piece's end cuts): fewer means that the source ends there.
  void Scan(std::string_view bytes, std::size_t base, std::size_t piece);
  // Bytes of the source from `offset` on, as a reader of the file meets
  // them: bytes given before are passed over, and a gap ends the feeding
  // (Finish reads what it left out).
  void Feed(std::size_t offset, std::string_view bytes);
  // Scans, through the window, what Scan and Feed have not reached yet, up
  // to the end of the source, and gives what the scan found.
  ScannedSource Finish(SourceWindow& source);

 private:
  // Takes the notable byte at `at` of bytes and gives the index after what
  // it took.
  std::size_t Take(std::string_view bytes, std::size_t base, std::size_t at);
  void LineStartsAt(std::string_view bytes, std::size_t base, std::size_t start);

  ScannedSource scanned_;
  // The last bytes fed, not scanned yet for want of the bytes after them,
  // and the offset of the first.
  std::string held_;
  std::size_t heldBase_ = 0;
  bool detached_ = false;
  std::size_t resume_ = 0;  // where scanning goes on: after a CR LF or character a piece cut
  std::int32_t lastTabLine_ = -1;
  std::int32_t lastNulLine_ = -1;
  bool sawCarriageReturn_ = false;
};

// The source scanned whole through the window.
ScannedSource ScanSource(SourceWindow& source);

}  // namespace kolt::check

#endif  // KOLT_CHECK_SOURCE_SCAN_H_
