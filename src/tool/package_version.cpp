// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/package_version.h"

#ifndef KOLT_PACKAGE_VERSION
#error "the build defines KOLT_PACKAGE_VERSION from the project's version"
#endif

namespace kolt {

std::string_view PackageVersion() {
  return KOLT_PACKAGE_VERSION;
}

}  // namespace kolt
