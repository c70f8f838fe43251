// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/diagnostics.h"

#include <algorithm>
#include <cstring>

namespace kolt {

void Diagnostics::Report(std::string_view file, std::string_view text) {
  WriteLine(tool_ + ": " + std::string(file) + ": " + std::string(text));
}

void Diagnostics::Report(std::string_view text) {
  WriteLine(tool_ + ": " + std::string(text));
}

void Diagnostics::ReportOutOfMemory() {
  console_.Write(tool_);
  console_.Write(": out of memory\n");
  ++count_;
}

// A text that holds line ends of its own still makes one line.
void Diagnostics::WriteLine(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  line += '\n';
  console_.Write(line);
  ++count_;
}

}  // namespace kolt
