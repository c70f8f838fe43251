// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_DRIVER_BANNER_H_
#define KOLT_DRIVER_BANNER_H_

#include <string_view>

namespace kolt {

// The two lines every run starts with, each ended by CR LF.
extern const std::string_view kBanner;

// What a run without arguments, or with "/?" first, prints after the banner.
extern const std::string_view kSyntaxMessage;

}  // namespace kolt

#endif  // KOLT_DRIVER_BANNER_H_
