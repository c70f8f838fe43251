// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "symbols/source_messages.h"

#include <charconv>

namespace kolt {
namespace {

bool TakePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// "(12): " at the start: the line number, and the text after it.
bool TakeLineNumber(std::string_view& text, std::string& line) {
  if (!text.starts_with('(')) return false;
  std::size_t close = text.find("): ");
  if (close == std::string_view::npos) return false;
  int number = 0;
  const char* first = text.data() + 1;
  const char* last = text.data() + close;
  auto [stop, error] = std::from_chars(first, last, number);
  if (error != std::errc() || stop != last) return false;
  line = "line " + std::to_string(number) + ": ";
  text.remove_prefix(close + 3);
  return true;
}

}  // namespace

void SourceMessageConsole::Write(std::string_view bytes) {
  std::string_view text = bytes;
  std::string kind;
  if (TakePrefix(text, "Warning: ")) {
    kind = "warning: ";
  } else {
    TakePrefix(text, "Error: ");
  }
  TakePrefix(text, location_);
  std::string line;
  if (!TakeLineNumber(text, line)) TakePrefix(text, " ");
  diagnostics_.Report(location_, line + kind + std::string(text));
}

}  // namespace kolt
