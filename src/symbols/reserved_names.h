// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SYMBOLS_RESERVED_NAMES_H_
#define KOLT_SYMBOLS_RESERVED_NAMES_H_

#include <string_view>

namespace kolt {

// Whether the C or C++ standard library or POSIX defines the name as a
// macro, or reserves it for what their headers define: a constant of that
// name breaks, or may one day break, a header included after theirs
// ("EOF", "NULL", "errno", "SIGINT", "strlen_t", "INT_WIDTH").
bool IsReservedLibraryName(std::string_view name);

}  // namespace kolt

#endif  // KOLT_SYMBOLS_RESERVED_NAMES_H_
