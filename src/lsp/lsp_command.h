// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_LSP_COMMAND_H_
#define KOLT_LSP_LSP_COMMAND_H_

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "platform/console.h"
#include "tool/tool_program.h"

namespace kolt::lsp {

inline constexpr int kLspExitShutDown = 0;    // shutdown, then exit or the end of input
inline constexpr int kLspExitNoShutdown = 1;  // exit or the end of input without shutdown
inline constexpr int kLspExitUsage = 2;       // a wrong command line

extern const ToolInfo kLspTool;

// Reads the client's bytes: what is ready, at most the span's size; 0 at
// the end of the input.
using InputReader = std::function<std::size_t(std::span<char>)>;

// kolt-lsp after --help and --version: reads the rest of the command line,
// then serves one client until it sends "exit" or its input ends. Only
// protocol messages go to the context's output; what the server ignores is
// said on `log`.
int RunLspCommand(std::span<const std::string_view> arguments, ToolContext& context,
                  const InputReader& input, Console& log);

// The same on this process's standard input, logging on standard error.
int ServeStandardStreams(std::span<const std::string_view> arguments, ToolContext& context);

}  // namespace kolt::lsp

#endif  // KOLT_LSP_LSP_COMMAND_H_
