// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/lsp_command.h"

int main(int argc, char** argv) {
  return kolt::lsp::RunLspMain(argc, argv);
}
