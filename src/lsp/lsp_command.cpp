// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/lsp_command.h"

#include <array>
#include <new>
#include <optional>
#include <string>

#include "lsp/language_server.h"
#include "lsp/memory_reserve.h"
#include "lsp/message_framing.h"
#include "lsp/server_capabilities.h"
#include "platform/standard_streams.h"
#include "tool/command_line.h"

namespace kolt::lsp {

namespace {

// Runs one client session: the command line is checked first, then a loop reads chunks of input,
// cuts them into frames and hands each to the server, whose messages are framed again on their way
// to the context's output. RunLspCommand takes its reader and log from the caller, and
// ServeStandardStreams passes it those of the process. The exit code depends on whether shutdown
// was received, not on how the loop ended.
constexpr std::string_view kLspUsage =
    "Usage: kolt-lsp [--stdio]\n"
    "\n"
    "A language server for help sources: an editor starts it and talks to it\n"
    "over standard input and output, and gets diagnostics, definitions,\n"
    "references, hover, completion, symbols and renaming of topic names.\n"
    "\n"
    "  --stdio    talk over standard input and output (what it always does)\n"
    "  --help     print this text\n"
    "  --version  print the version\n"
    "\n"
    "Exit codes: 0 the client shut the server down; 1 the input ended or exit\n"
    "came without shutdown, or memory ran out; 2 a wrong command line.\n";

int Serve(const InputReader& input, Console& output, Console& errors) {
  LanguageServer server([&output](std::string_view body) { output.Write(FrameMessage(body)); },
                        errors);
  FrameDecoder decoder;
  // Set up before the first read, so that an allocation failing while a message is decoded or
  // handled can draw on these 4 MiB.
  MemoryReserve reserve;
  std::array<char, 65536> chunk{};
  while (!server.Exited()) {
    std::size_t got = input(chunk);
    if (got == 0) break;
    decoder.Feed(std::string_view(chunk.data(), got));
    // A chunk may hold several frames or part of one, so complete frames are drained before the
    // next read. Testing Exited() here too leaves frames that follow "exit" in the same chunk
    // unhandled.
    while (!server.Exited()) {
      std::optional<FrameEvent> frame = decoder.Next();
      if (!frame) break;
      server.HandleFrame(*frame);
      // A request that ran out of memory has failed on its own; once its
      // memory is back the server goes on, else it ends here.
      if (!reserve.Refill()) throw std::bad_alloc();
    }
  }
  return server.ExitCode() == 0 ? kLspExitShutDown : kLspExitNoShutdown;
}

}  // namespace

const ToolInfo kLspTool{kServerName, kLspUsage, kLspExitUsage, kLspExitNoShutdown, true};

int RunLspCommand(std::span<const std::string_view> arguments, ToolContext& context,
                  const InputReader& input, Console& log) {
  static constexpr KnownOption kOptions[] = {{"--stdio"}};
  auto parsed = ParseCommandLine(arguments, kOptions);
  if (!parsed) return context.RefuseCommandLine(parsed.Error());
  if (!parsed.Value().Operands.empty()) {
    return context.RefuseCommandLine("unknown argument " +
                                     std::string(parsed.Value().Operands.front()));
  }
  return Serve(input, context.Output, log);
}

int ServeStandardStreams(std::span<const std::string_view> arguments, ToolContext& context) {
  return RunLspCommand(arguments, context, ReadStandardInput, StandardError());
}

}  // namespace kolt::lsp
