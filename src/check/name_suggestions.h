// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_NAME_SUGGESTIONS_H_
#define KOLT_CHECK_NAME_SUGGESTIONS_H_

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kolt::check {

// The most names a diagnostic suggests.
inline constexpr std::size_t kMostSuggestions = 3;

// Finds, among the defined names, those an author probably meant by a name
// that is not defined: first the ones with the same letters in other case
// or with other separators (blanks, "_", "-"), then those a few slips away
// (a letter changed, added, left out or two swapped), few relative to the
// name's length. At most kMostSuggestions, best first; among equals, the
// name defined first.
class NameSuggester {
 public:
  // The names in the order of their definitions.
  explicit NameSuggester(std::vector<std::string> names);

  std::vector<std::string> Suggest(std::string_view wanted) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::string> folded_;
  std::vector<std::uint64_t> sets_;  // the characters of each folded name
  // Key (letters upper-cased, separators left out) -> names, in order.
  std::unordered_map<std::string, std::vector<std::size_t>> byKey_;
  // Upper-cased length -> names, in order: only lengths within the slips
  // allowed can be near.
  std::map<std::size_t, std::vector<std::size_t>> byLength_;
};

// The slips between two names, letter case ignored, when they are at most
// `limit`; limit + 1 otherwise.
std::size_t NameDistance(std::string_view a, std::string_view b, std::size_t limit);

}  // namespace kolt::check

#endif  // KOLT_CHECK_NAME_SUGGESTIONS_H_
