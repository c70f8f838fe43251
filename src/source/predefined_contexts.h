// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_PREDEFINED_CONTEXTS_H_
#define KOLT_SOURCE_PREDEFINED_CONTEXTS_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kolt {

struct PredefinedContext {
  std::string_view Name;
  std::uint16_t Value;
};

// The standard command names that have fixed context numbers, in ascending
// byte order of their names: the order the binary search relies on.
extern const std::array<PredefinedContext, 22> PredefinedContexts;

// The context number of a standard command name, spelt exactly (letter case
// counts), or none.
std::optional<std::uint16_t> LookUpPredefined(std::string_view name);

}  // namespace kolt

#endif  // KOLT_SOURCE_PREDEFINED_CONTEXTS_H_
