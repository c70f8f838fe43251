#ifndef KOLT_LSP_LSP_COMMAND_H_
#define KOLT_LSP_LSP_COMMAND_H_

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "platform/console.h"

namespace kolt::lsp {

extern const std::string_view kLspUsage;

inline constexpr int kLspExitShutDown = 0;    // shutdown, then exit or the end of input
inline constexpr int kLspExitNoShutdown = 1;  // exit or the end of input without shutdown
inline constexpr int kLspExitUsage = 2;       // a wrong command line

// Reads the client's bytes: what is ready, at most the span's size; 0 at
// the end of the input.
using InputReader = std::function<std::size_t(std::span<char>)>;

// kolt-lsp: reads the command line, then serves one client until it sends
// "exit" or its input ends. Only protocol messages go to `output`; logging
// and command-line complaints go to `errors`.
int RunLspCommand(std::span<const std::string_view> arguments, const InputReader& input,
                  Console& output, Console& errors);

}  // namespace kolt::lsp

#endif  // KOLT_LSP_LSP_COMMAND_H_
