#include <string_view>
#include <vector>

#include "dump/dump_command.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  kolt::IgnoreBrokenPipe();
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return kolt::RunDumpCommand(arguments, kolt::StandardOutput(), kolt::PosixFileSystem());
}
