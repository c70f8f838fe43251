#include <string_view>
#include <vector>

#include "lsp/lsp_command.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/standard_streams.h"

int main(int argc, char** argv) {
  kolt::IgnoreBrokenPipe();
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return kolt::lsp::RunLspCommand(arguments, kolt::ReadStandardInput, kolt::StandardOutput(),
                                  kolt::StandardError());
}
