// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_LINE_TABLE_H_
#define KOLT_CHECK_LINE_TABLE_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "check/source_analysis.h"
#include "check/source_window.h"

namespace kolt::check {

// The offsets at which the source's lines begin, as an editor splits them:
// after LF, after CR LF, and after a CR that no LF follows.
std::vector<std::int32_t> FindLineStarts(SourceWindow& source);

// Where the line that holds the offset ends, before its line end.
std::int32_t LineEndAt(SourceWindow& source, const std::vector<std::int32_t>& lineStarts,
                       std::int32_t offset);

}  // namespace kolt::check

#endif  // KOLT_CHECK_LINE_TABLE_H_
