// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_PRE_BLOCK_H_
#define KOLT_IMPORT_PRE_BLOCK_H_

#include <optional>
#include <string_view>
#include <vector>

#include "import/import_model.h"
#include "import/text_runs.h"

namespace kolt {

// An HTML "<pre>" block (kolt-export writes one for laid-out text with
// links) as the lines of an unwrapped paragraph: "<a href>" links as
// cross-references, character references decoded, other tags dropped.
// None when the HTML is no such block.
std::optional<std::vector<TextRun>> PreBlockLines(std::string_view html, InlineRenderer& inlines,
                                                  int line);

}  // namespace kolt

#endif  // KOLT_IMPORT_PRE_BLOCK_H_
