// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/predefined_contexts.h"

namespace kolt {

// Holds a fixed table of names and 16-bit numbers and finds a name in it by binary search. An
// entry added out of byte order makes the search miss names that are present, and the array size
// must grow with it.
const std::array<PredefinedContext, 22> PredefinedContexts{{
    {"Cascade", 0xFF21},  {"ChangeDir", 0xFF06}, {"Clear", 0xFF14},  {"Close", 0xFF27},
    {"CloseAll", 0xFF22}, {"Copy", 0xFF12},      {"Cut", 0xFF11},    {"DosShell", 0xFF07},
    {"Dragging", 0x0001}, {"Exit", 0xFF08},      {"New", 0xFF01},    {"Next", 0xFF25},
    {"Open", 0xFF02},     {"Paste", 0xFF13},     {"Prev", 0xFF26},   {"Resize", 0xFF23},
    {"Save", 0xFF03},     {"SaveAll", 0xFF05},   {"SaveAs", 0xFF04}, {"Tile", 0xFF20},
    {"Undo", 0xFF10},     {"Zoom", 0xFF24},
}};

// string_view compares its bytes as unsigned chars, as the table's order does.
std::optional<std::uint16_t> LookUpPredefined(std::string_view name) {
  int lower = 0;
  // Signed, because upper reaches -1 for a name that sorts before "Cascade", which ends the loop.
  int upper = static_cast<int>(PredefinedContexts.size()) - 1;
  while (lower <= upper) {
    // "Save" probes index 10 ("New"), then 16, and is found.
    int middle = (lower + upper) / 2;
    const PredefinedContext& entry = PredefinedContexts[static_cast<std::size_t>(middle)];
    int order = name.compare(entry.Name);
    if (order == 0) return entry.Value;
    if (order > 0) {
      lower = middle + 1;
    } else {
      upper = middle - 1;
    }
  }
  return std::nullopt;
}

}  // namespace kolt
