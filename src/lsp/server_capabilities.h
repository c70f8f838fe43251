// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_SERVER_CAPABILITIES_H_
#define KOLT_LSP_SERVER_CAPABILITIES_H_

#include <string_view>

#include "lsp/json_rpc.h"
#include "lsp/text_lines.h"

namespace kolt::lsp {

inline constexpr std::string_view kServerName = "kolt-lsp";
std::string_view ServerVersion();

// The answer to "initialize": what the server does, and nothing it does not.
Json InitializeResult(PositionEncoding encoding);

}  // namespace kolt::lsp

#endif  // KOLT_LSP_SERVER_CAPABILITIES_H_
