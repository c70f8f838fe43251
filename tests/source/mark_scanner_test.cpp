// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/mark_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolt {
namespace {

// Each piece as a letter and its places: D for "{{", M for a mark, U for an
// unterminated one; "-" for npos.
std::string Scan(std::string_view line) {
  auto place = [](std::size_t at) {
    return at == std::string_view::npos ? std::string("-") : std::to_string(at);
  };
  std::string pieces;
  MarkScanner scanner(line);
  while (std::optional<ScannedMark> mark = scanner.Next()) {
    const char* letter = mark->Syntax == MarkSyntax::kDoubledBrace ? "D"
                         : mark->Syntax == MarkSyntax::kMark       ? "M"
                                                                   : "U";
    pieces += std::string(letter) + place(mark->Open) + "," + place(mark->Colon) + "," +
              place(mark->Close) + " ";
  }
  return pieces;
}

TEST(MarkScannerTest, FindsMarksAsKoltReadsThem) {
  struct Case {
    std::string Line;
    std::string Pieces;
  };
  const std::vector<Case> cases = {
      {"no marks", ""},
      {"{a}", "M0,-,2 "},
      {"x {a:B} y {c}", "M2,4,6 M10,-,12 "},
      {"{a:b:c}", "M0,2,6 "},
      // A colon after the mark's "}" is not its colon.
      {"{a} {b:c}", "M0,-,2 M4,6,8 "},
      {"{a}:{b}", "M0,-,2 M4,-,6 "},
      // The byte after "{{" never opens a mark, even when it is a "{".
      {"{{{a}", "D0,-,- "},
      {"{{x{a}", "D0,-,- M3,-,5 "},
      {"{{{{a}", "D0,-,- M3,-,5 "},
      // The shown text is not scanned again: its "{" is text.
      {"{a{b}c}", "M0,-,4 "},
      {"see {a:b", "U4,6,- "},
      {"{a} {open", "M0,-,2 U4,-,- "},
      {"{a}}", "M0,-,2 "},
      {"{", "U0,-,- "},
      {"{{", "D0,-,- "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(Scan(c.Line), c.Pieces);
  }
}

}  // namespace
}  // namespace kolt
