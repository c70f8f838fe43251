// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_SITE_ASSETS_H_
#define KOLT_EXPORT_SITE_ASSETS_H_

#include <string_view>

namespace kolt {

// The files every exported site holds besides its pages: nothing is loaded
// from elsewhere, so the site works from file:// as from any server.
extern const std::string_view kSiteStylesheet;    // style.css
extern const std::string_view kSiteSearchScript;  // search.js

}  // namespace kolt

#endif  // KOLT_EXPORT_SITE_ASSETS_H_
