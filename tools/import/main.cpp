// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/import_command.h"
#include "tool/tool_program.h"

int main(int argc, char** argv) {
  return kolt::RunToolMain(kolt::kImportTool, argc, argv, kolt::RunImportCommand);
}
