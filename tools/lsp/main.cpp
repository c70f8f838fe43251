// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/lsp_command.h"
#include "tool/tool_program.h"

int main(int argc, char** argv) {
  return kolt::RunToolMain(kolt::lsp::kLspTool, argc, argv, kolt::lsp::ServeStandardStreams);
}
