// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "po/paragraph_fill.h"

#include <algorithm>
#include <optional>

#include "source/mark_scanner.h"

namespace kolt {
namespace {

constexpr char kEndMarker = 26;

// The blanks at which a line may end.
std::vector<std::size_t> BreakPlaces(std::string_view text) {
  std::vector<bool> inMark(text.size(), false);
  MarkScanner scanner(text);
  while (std::optional<ScannedMark> mark = scanner.Next()) {
    if (mark->Syntax != MarkSyntax::kMark) continue;
    std::fill(inMark.begin() + static_cast<std::ptrdiff_t>(mark->Open),
              inMark.begin() + static_cast<std::ptrdiff_t>(mark->Close + 1), true);
  }
  std::vector<std::size_t> places;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] != ' ' || inMark[i] || text[i - 1] == ' ') continue;
    char next = text[i + 1];
    if (next == ' ' || next == '.' || next == ';') continue;
    // A line of byte 26 alone reads as the end of the source: no break
    // before or after such a word.
    if (next == kEndMarker && (i + 2 == text.size() || text[i + 2] == ' ')) continue;
    if (text[i - 1] == kEndMarker && (i == 1 || text[i - 2] == ' ')) continue;
    places.push_back(i);
  }
  return places;
}

}  // namespace

std::vector<std::string> FillWrappedText(std::string_view text, std::size_t width,
                                         std::size_t& tooLong) {
  width = std::clamp<std::size_t>(width, 1, kLongestFilledLine);
  std::vector<std::size_t> places = BreakPlaces(text);
  places.push_back(text.size());
  std::vector<std::string> lines;
  std::size_t start = 0;
  std::size_t next = 0;  // the first break place past start
  while (start < text.size()) {
    // The furthest place that keeps the line within the width; the nearest
    // one if none does.
    std::size_t chosen = places[next];
    while (next + 1 < places.size() && places[next + 1] - start <= width) chosen = places[++next];
    if (chosen - start > kLongestFilledLine) {
      tooLong = start;
      return {};
    }
    lines.emplace_back(text.substr(start, chosen - start));
    start = chosen + 1;
    ++next;
  }
  return lines;
}

}  // namespace kolt
