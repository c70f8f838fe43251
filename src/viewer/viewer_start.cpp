// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/viewer_start.h"

#include <charconv>

namespace kolt {
namespace {

// The whole text must be digits: "12x" stops before the end, "70000" is out of range for 16 bits,
// and "+5", "-1" or a leading blank match nothing, so each gives none. Leading zeros are accepted:
// "007" is 7.
std::optional<std::uint16_t> ParseContextNumber(std::string_view text) {
  std::uint16_t number = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

}  // namespace

Result<ViewerArguments> ParseViewerArguments(std::span<const std::string_view> arguments) {
  // An empty file name counts as a wrong command line too, so HelpFile is never empty in a
  // successful result.
  if (arguments.empty() || arguments.size() > 2 || arguments[0].empty()) {
    return Status{StatusCode::kUsage, std::string(kViewerUsage), 0};
  }
  ViewerArguments parsed{std::string(arguments[0]), std::nullopt};
  if (arguments.size() == 2) {
    parsed.StartContext = ParseContextNumber(arguments[1]);
    // An empty second argument fails here rather than counting as left out, so StartContext stays
    // none only when one argument was given.
    if (!parsed.StartContext) {
      return Status{StatusCode::kUsage,
                    std::string(kViewerName) +
                        ": the context number must be a decimal number from 0 "
                        "to 65535, not \"" +
                        std::string(arguments[1]) + "\".",
                    0};
    }
  }
  return parsed;
}

Result<std::size_t> ChooseStartTopic(const HelpDocument& document,
                                     std::optional<std::uint16_t> context) {
  // Tests for presence, not value: context number 0 is looked up like any other.
  if (!context) {
    // The first record is where authors put their contents.
    if (document.Topics().empty()) {
      // Without this check an empty document would yield index 0, which names no record.
      return Status{StatusCode::kNoSuchTopic, "The help file holds no topic.", 0};
    }
    return std::size_t{0};
  }
  if (std::optional<std::size_t> topic = document.FindTopic(*context)) return *topic;
  return Status{StatusCode::kNoSuchTopic,
                "No topic has the context number " + std::to_string(*context) + ".", 0};
}

// Adds no line end.
std::string ViewerErrorLine(std::string_view file, std::string_view text) {
  return std::string(kViewerName) + ": " + std::string(file) + ": " + std::string(text);
}

}  // namespace kolt
