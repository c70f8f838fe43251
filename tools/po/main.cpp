// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "po/po_command.h"
#include "tool/tool_program.h"

int main(int argc, char** argv) {
  return kolt::RunToolMain(kolt::kPoTool, argc, argv, kolt::RunPoCommand);
}
