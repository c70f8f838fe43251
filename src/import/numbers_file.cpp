// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "import/numbers_file.h"

#include <charconv>

#include "common/short_string.h"
#include "helpformat/help_file_format.h"

namespace kolt {
namespace {

// Reads a numbers file into a map from upper-cased name to number. ParseNumbersFile takes a line
// at a time, trims it, splits it at the first "=" and checks both halves; the first bad line ends
// the read with its line number, and no partial map is returned.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Tests ASCII ranges, so the locale has no say; a leading digit is allowed.
bool IsName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    bool word =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!word) return false;
  }
  return true;
}

Status NumbersProblem(std::string why) {
  return Status{StatusCode::kRejected, std::move(why), 0};
}

}  // namespace

Result<std::map<std::string, std::uint16_t>> ParseNumbersFile(std::string_view text) {
  std::map<std::string, std::uint16_t> numbers;
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before the skip below, so that ignored lines count too.
    ++lineNumber;
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    std::size_t equals = line.find('=');
    std::string_view name = Trimmed(line.substr(0, equals));
    std::string_view digits =
        equals == std::string_view::npos ? "" : Trimmed(line.substr(equals + 1));
    unsigned value = 0;
    // Takes no sign or blank, and stops at the first other byte: "12x" leaves stop short of the
    // end.
    auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    std::string where = JoinString({"line ", std::to_string(lineNumber), ": "});
    if (!IsName(name)) {
      return NumbersProblem(where + "a line must be Name=number, the name letters, digits and _");
    }
    // The range is checked before the cast to 16 bits, which would turn 70000 into 4464.
    if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size() ||
        value >= kUndefinedRefValue) {
      return NumbersProblem(where + "the number must be one from 0 to 65534");
    }
    // "Foo" and "FOO" are the same key, so the second is rejected.
    if (!numbers.emplace(UpperCaseAsciiString(name), static_cast<std::uint16_t>(value)).second) {
      return NumbersProblem(where + JoinString({"the name ", name, " is given a number twice"}));
    }
  }
  return numbers;
}

}  // namespace kolt
