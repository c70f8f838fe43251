// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_VIEWER_FRAME_H_
#define KOLT_VIEWER_VIEWER_FRAME_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "viewer/help_session.h"

namespace kolt {

enum class CellStyle : std::uint8_t {
  kText,
  kCrossRef,  // highlighted
  kSelected,  // reverse video: the selected cross-reference or index row
  kMatch,     // the search match gone to
  kStatus,    // the status line
};

struct FrameCell {
  char32_t Glyph = U' ';  // 0 in the right half of a wide character
  CellStyle Style = CellStyle::kText;
};

// The whole screen as the viewer wants it shown, cell by cell.
class Frame {
 public:
  Frame(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  FrameCell& At(int row, int column);
  const FrameCell& At(int row, int column) const;

  // Where the cursor stands on the status row while the prompt takes text.
  std::optional<int> CursorColumn;

  // A row as UTF-8 text, without its trailing blanks.
  std::string RowText(int row) const;
  // A row's styles, a letter a cell: '.' text, 'x' cross-reference,
  // 'S' selected, 'm' match, 's' status line.
  std::string RowStyles(int row) const;

 private:
  std::size_t CellIndex(int row, int column) const;

  int width_;
  int height_;
  std::vector<FrameCell> cells_;
};

// The screen for the session's present state.
Frame RenderFrame(const HelpSession& session);

}  // namespace kolt

#endif  // KOLT_VIEWER_VIEWER_FRAME_H_
