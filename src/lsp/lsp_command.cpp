#include "lsp/lsp_command.h"

#include <array>
#include <string>

#include "lsp/language_server.h"
#include "lsp/message_framing.h"
#include "lsp/server_capabilities.h"

namespace kolt::lsp {

const std::string_view kLspUsage =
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
    "came without shutdown; 2 a wrong command line.\n";

namespace {

int Serve(const InputReader& input, Console& output, Console& errors) {
  LanguageServer server([&output](std::string_view body) { output.Write(FrameMessage(body)); },
                        errors);
  FrameDecoder decoder;
  std::array<char, 65536> chunk{};
  while (!server.Exited()) {
    std::size_t got = input(chunk);
    if (got == 0) break;
    decoder.Feed(std::string_view(chunk.data(), got));
    while (!server.Exited()) {
      std::optional<FrameEvent> frame = decoder.Next();
      if (!frame) break;
      server.HandleFrame(*frame);
    }
  }
  return server.ExitCode() == 0 ? kLspExitShutDown : kLspExitNoShutdown;
}

}  // namespace

int RunLspCommand(std::span<const std::string_view> arguments, const InputReader& input,
                  Console& output, Console& errors) {
  for (std::string_view argument : arguments) {
    if (argument == "--help") {
      output.Write(kLspUsage);
      return 0;
    }
    if (argument == "--version") {
      output.Write(std::string(kServerName).append(" ").append(ServerVersion()).append("\n"));
      return 0;
    }
    if (argument != "--stdio") {
      errors.Write("kolt-lsp: unknown argument " + std::string(argument) +
                   "\nUsage: kolt-lsp [--stdio] (kolt-lsp --help tells more)\n");
      return kLspExitUsage;
    }
  }
  return Serve(input, output, errors);
}

}  // namespace kolt::lsp
