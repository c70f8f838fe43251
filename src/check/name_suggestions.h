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
// name defined first (of those a slip or more away, the shorter first).
class NameSuggester {
 public:
  NameSuggester() = default;
  // The names in the order of their definitions.
  explicit NameSuggester(std::vector<std::string> names);

  // For a suggester kept while the names change: a name with its place in
  // the order of definitions (any number that sorts as the definitions do),
  // taken away again by its spelling, and the places from `from` on moved
  // by `by`, as when topics come or go before them.
  void Add(std::string name, std::int64_t order);
  void Remove(std::string_view name);
  void MovePlaces(std::int64_t from, std::int64_t by);

  std::vector<std::string> Suggest(std::string_view wanted) const;
  // Whether Suggest(wanted) looks at `name` at all: where it does not, the
  // name's coming or going leaves the suggestions as they are.
  static bool Considers(std::string_view wanted, std::string_view name);
  // The names in the order of their definitions.
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    std::string Name;
    std::string Folded;
    std::uint64_t Set = 0;  // the characters of the folded name
    std::int64_t Order = 0;
  };
  static void Unlist(std::vector<std::size_t>& list, std::size_t entry);

  std::vector<Entry> entries_;
  std::vector<std::size_t> free_;  // entries taken away, to be used again
  std::unordered_map<std::string, std::size_t> bySpelling_;
  // Key (letters upper-cased, separators left out) -> names.
  std::unordered_map<std::string, std::vector<std::size_t>> byKey_;
  // Upper-cased length -> names: only lengths within the slips allowed can
  // be near.
  std::map<std::size_t, std::vector<std::size_t>> byLength_;
};

// The slips between two names, letter case ignored, when they are at most
// `limit`; limit + 1 otherwise.
std::size_t NameDistance(std::string_view a, std::string_view b, std::size_t limit);

}  // namespace kolt::check

#endif  // KOLT_CHECK_NAME_SUGGESTIONS_H_
