/*
 * Hands the command line to RunToolMain, with RunDumpCommand as the work.
 */
#include "dump/dump_command.h"
#include "tool/tool_program.h"

int main(int argc, char** argv) {
  return kolt::RunToolMain(kolt::kDumpTool, argc, argv, kolt::RunDumpCommand);
}
