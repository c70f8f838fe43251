// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PO_PARAGRAPH_FILL_H_
#define KOLT_PO_PARAGRAPH_FILL_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "source/source_file.h"

namespace kolt {

// A filled line is one that kolt reads whole.
inline constexpr std::size_t kLongestFilledLine = kLongestSourceLine;

// The lines of a wrapped paragraph whose text is `text`, each at most
// `width` bytes where the text allows. kolt joins a wrapped paragraph's
// lines with one blank each, so a line may end only at a single blank that
// is neither inside a mark nor before a blank, a "." or a ";" (which would
// make the next line indented, a header or a comment). Empty when some
// piece between two such places is longer than kLongestFilledLine; then
// `tooLong` is where that piece starts.
std::vector<std::string> FillWrappedText(std::string_view text, std::size_t width,
                                         std::size_t& tooLong);

}  // namespace kolt

#endif  // KOLT_PO_PARAGRAPH_FILL_H_
