// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "format/unified_diff.h"

#include <algorithm>
#include <vector>

namespace kolt {
namespace {

// Builds a one-hunk diff by splitting both texts into lines, skipping the lines they share at the
// start and end, and printing what is left as removals followed by additions.
constexpr std::size_t kContext = 3;

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::size_t length = end == text.npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

// Line numbers count from 1, but an empty range names the line before it: (4, 3) gives "5,3" and
// (0, 0) gives "0,0".
std::string Range(std::size_t first, std::size_t count) {
  return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

void Append(std::string& out, char sign, std::string_view line) {
  out += sign;
  out += line;
  if (!line.ends_with('\n')) out += "\n\\ No newline at end of file\n";
}

}  // namespace

std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after) {
  if (before == after) return {};
  std::vector<std::string_view> a = Lines(before);
  std::vector<std::string_view> b = Lines(after);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  // Lines already in `head` are off limits, or "x" twice against "x" once would count the same
  // line at both ends.
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  // Context is clipped to the text. With ten lines and only the sixth changed, head is 5 and tail
  // 4, giving "-3,7 +3,7".
  std::size_t first = head - std::min(head, kContext);
  std::size_t lastA = std::min(a.size(), a.size() - tail + kContext);
  std::size_t lastB = std::min(b.size(), b.size() - tail + kContext);
  std::string out = "--- " + std::string(path) + "\n+++ " + std::string(path) + "\n";
  out += "@@ -" + Range(first, lastA - first) + " +" + Range(first, lastB - first) + " @@\n";
  for (std::size_t i = first; i < head; ++i) Append(out, ' ', a[i]);
  for (std::size_t i = head; i < a.size() - tail; ++i) Append(out, '-', a[i]);
  for (std::size_t i = head; i < b.size() - tail; ++i) Append(out, '+', b[i]);
  for (std::size_t i = a.size() - tail; i < lastA; ++i) Append(out, ' ', a[i]);
  return out;
}

}  // namespace kolt
