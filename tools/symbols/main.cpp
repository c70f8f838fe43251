/*
 * Hands the command line to RunToolMain, with RunSymbolsCommand as the work.
 */
#include "symbols/symbols_command.h"
#include "tool/tool_program.h"

int main(int argc, char** argv) {
  return kolt::RunToolMain(kolt::kSymbolsTool, argc, argv, kolt::RunSymbolsCommand);
}
