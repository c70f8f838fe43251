// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_PACKAGE_VERSION_H_
#define KOLT_TOOL_PACKAGE_VERSION_H_

#include <string_view>

namespace kolt {

// The version of the package the tools come in, as the build states it.
std::string_view PackageVersion();

}  // namespace kolt

#endif  // KOLT_TOOL_PACKAGE_VERSION_H_
