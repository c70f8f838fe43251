#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "symbols/symbols_command.h"

int main(int argc, char** argv) {
  kolt::IgnoreBrokenPipe();
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return kolt::RunSymbolsCommand(arguments, kolt::StandardOutput(), kolt::PosixFileSystem());
}
