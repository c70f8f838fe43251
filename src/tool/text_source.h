// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_TEXT_SOURCE_H_
#define KOLT_TOOL_TEXT_SOURCE_H_

#include <cstddef>
#include <string_view>

#include "common/status.h"

namespace kolt {

// Whether a tool may rewrite a help source: only UTF-8 text without NUL
// bytes can be changed without guessing at its characters. A refusal's
// message names the first byte that is not, and says nothing is changed;
// `offset` is where the bytes stand in the source, for a part of one.
Status RequireRewritableText(std::string_view source, std::size_t offset = 0);

}  // namespace kolt

#endif  // KOLT_TOOL_TEXT_SOURCE_H_
