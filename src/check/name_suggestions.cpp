// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/name_suggestions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <span>

#include "common/short_string.h"

namespace kolt::check {
namespace {

// A name stands in one source line, which kolt reads up to 253 bytes.
constexpr std::size_t kLongestName = 256;

bool IsSeparator(char c) {
  return c == ' ' || c == '_' || c == '-';
}

// The name with its letters upper-cased and its separators left out.
std::string KeyOf(std::string_view name) {
  std::string key;
  for (char c : UpperCaseAsciiString(name)) {
    if (!IsSeparator(c)) key += c;
  }
  return key;
}

// How many slips a name of this length may have and still be suggested:
// one for a short name, one more for every four letters beyond.
std::size_t SlipsAllowed(std::size_t length) {
  return std::max<std::size_t>(1, (length + 2) / 4);
}

// The characters a name holds, each as one of 64 bits. One slip adds at
// most one character that the other name lacks and takes away at most one,
// so two names whose sets differ by more than the slips allowed are far.
std::uint64_t CharacterSet(std::string_view folded) {
  std::uint64_t set = 0;
  for (char c : folded) set |= std::uint64_t{1} << (static_cast<unsigned char>(c) & 63);
  return set;
}

bool SetsNear(std::uint64_t a, std::uint64_t b, std::size_t limit) {
  return static_cast<std::size_t>(std::popcount(a & ~b)) <= limit &&
         static_cast<std::size_t>(std::popcount(b & ~a)) <= limit;
}

}  // namespace

std::size_t NameDistance(std::string_view a, std::string_view b, std::size_t limit) {
  std::size_t longer = std::max(a.size(), b.size());
  if (longer - std::min(a.size(), b.size()) > limit) return limit + 1;
  // Optimal string alignment over three rows: the last two and this one,
  // on the stack, since a name is a part of one source line.
  if (b.size() > kLongestName) return NameDistance(a, b.substr(0, kLongestName), limit);
  std::array<std::size_t, 3 * (kLongestName + 1)> rows;
  std::span<std::size_t> before(rows.data(), b.size() + 1);
  std::span<std::size_t> last(rows.data() + b.size() + 1, b.size() + 1);
  std::span<std::size_t> row(rows.data() + 2 * (b.size() + 1), b.size() + 1);
  std::iota(last.begin(), last.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
      least = std::min(least, row[j]);
    }
    if (least > limit) return limit + 1;
    std::swap(before, last);
    std::swap(last, row);
  }
  return std::min(last[b.size()], limit + 1);
}

NameSuggester::NameSuggester(std::vector<std::string> names) : names_(std::move(names)) {
  folded_.reserve(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) {
    folded_.push_back(UpperCaseAsciiString(names_[i]));
    sets_.push_back(CharacterSet(folded_[i]));
    byKey_[KeyOf(names_[i])].push_back(i);
    byLength_[folded_[i].size()].push_back(i);
  }
}

std::vector<std::string> NameSuggester::Suggest(std::string_view wanted) const {
  std::string key = KeyOf(wanted);
  std::string folded = UpperCaseAsciiString(wanted);
  if (key.empty()) return {};
  std::size_t limit = SlipsAllowed(folded.size());
  struct Candidate {
    std::size_t Distance;
    std::size_t Index;
  };
  std::uint64_t wantedSet = CharacterSet(folded);
  std::vector<Candidate> found;
  if (auto same = byKey_.find(key); same != byKey_.end()) {
    for (std::size_t i : same->second) found.push_back({0, i});
  }
  std::size_t shortest = folded.size() > limit ? folded.size() - limit : 0;
  for (auto bucket = byLength_.lower_bound(shortest);
       bucket != byLength_.end() && bucket->first <= folded.size() + limit; ++bucket) {
    for (std::size_t i : bucket->second) {
      if (!SetsNear(wantedSet, sets_[i], limit)) continue;
      std::size_t distance = NameDistance(folded, folded_[i], limit);
      // A name as short as the slips it takes is a guess, not a suggestion.
      if (distance > 0 && distance <= limit &&
          distance < std::min(folded.size(), folded_[i].size()) && KeyOf(names_[i]) != key) {
        found.push_back({distance, i});
      }
    }
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Candidate& a, const Candidate& b) { return a.Distance < b.Distance; });
  std::vector<std::string> names;
  for (std::size_t i = 0; i < found.size() && i < kMostSuggestions; ++i) {
    names.push_back(names_[found[i].Index]);
  }
  return names;
}

}  // namespace kolt::check
