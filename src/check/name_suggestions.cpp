// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/name_suggestions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>
#include <optional>
#include <span>
#include <tuple>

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

namespace {

// What Suggest compares every name with.
struct Wanted {
  std::string Key;
  std::string Folded;
  std::uint64_t Set = 0;
  std::size_t Limit = 0;
};

Wanted Want(std::string_view wanted) {
  Wanted made{.Key = KeyOf(wanted), .Folded = UpperCaseAsciiString(wanted), .Set = 0, .Limit = 0};
  made.Set = CharacterSet(made.Folded);
  made.Limit = SlipsAllowed(made.Folded.size());
  return made;
}

bool LengthNear(const Wanted& wanted, std::size_t length) {
  return length + wanted.Limit >= wanted.Folded.size() &&
         length <= wanted.Folded.size() + wanted.Limit;
}

// The slips from the wanted name to a name of another key, when it is near
// enough to be suggested.
std::optional<std::size_t> SlipsAway(const Wanted& wanted, std::string_view name,
                                     std::string_view folded, std::uint64_t set) {
  if (!SetsNear(wanted.Set, set, wanted.Limit)) return std::nullopt;
  std::size_t distance = NameDistance(wanted.Folded, folded, wanted.Limit);
  // A name as short as the slips it takes is a guess, not a suggestion.
  if (distance > 0 && distance <= wanted.Limit &&
      distance < std::min(wanted.Folded.size(), folded.size()) && KeyOf(name) != wanted.Key) {
    return distance;
  }
  return std::nullopt;
}

}  // namespace

NameSuggester::NameSuggester(std::vector<std::string> names) {
  entries_.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    Add(std::move(names[i]), static_cast<std::int64_t>(i));
  }
}

void NameSuggester::Add(std::string name, std::int64_t order) {
  std::size_t index = entries_.size();
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    entries_.emplace_back();
  }
  Entry& entry = entries_[index];
  entry.Folded = UpperCaseAsciiString(name);
  entry.Set = CharacterSet(entry.Folded);
  entry.Order = order;
  byKey_[KeyOf(name)].push_back(index);
  byLength_[entry.Folded.size()].push_back(index);
  bySpelling_.insert_or_assign(name, index);
  entry.Name = std::move(name);
}

void NameSuggester::Unlist(std::vector<std::size_t>& list, std::size_t entry) {
  auto found = std::find(list.begin(), list.end(), entry);
  if (found != list.end()) list.erase(found);
}

void NameSuggester::Remove(std::string_view name) {
  auto spelt = bySpelling_.find(std::string(name));
  if (spelt == bySpelling_.end()) return;
  std::size_t index = spelt->second;
  bySpelling_.erase(spelt);
  Entry& entry = entries_[index];
  auto key = byKey_.find(KeyOf(entry.Name));
  Unlist(key->second, index);
  if (key->second.empty()) byKey_.erase(key);
  auto length = byLength_.find(entry.Folded.size());
  Unlist(length->second, index);
  if (length->second.empty()) byLength_.erase(length);
  entry = Entry{};
  free_.push_back(index);
}

void NameSuggester::MovePlaces(std::int64_t from, std::int64_t by) {
  for (Entry& entry : entries_) {
    if (entry.Order >= from) entry.Order += by;
  }
}

bool NameSuggester::Considers(std::string_view wanted, std::string_view name) {
  Wanted want = Want(wanted);
  if (want.Key.empty()) return false;
  if (KeyOf(name) == want.Key) return true;
  std::string folded = UpperCaseAsciiString(name);
  return LengthNear(want, folded.size()) &&
         SlipsAway(want, name, folded, CharacterSet(folded)).has_value();
}

std::vector<std::string> NameSuggester::Suggest(std::string_view wanted) const {
  Wanted want = Want(wanted);
  if (want.Key.empty()) return {};
  struct Candidate {
    std::size_t Distance;
    std::size_t Index;
  };
  std::vector<Candidate> found;
  if (auto same = byKey_.find(want.Key); same != byKey_.end()) {
    for (std::size_t i : same->second) found.push_back({0, i});
  }
  std::size_t shortest = want.Folded.size() > want.Limit ? want.Folded.size() - want.Limit : 0;
  for (auto bucket = byLength_.lower_bound(shortest);
       bucket != byLength_.end() && LengthNear(want, bucket->first); ++bucket) {
    for (std::size_t i : bucket->second) {
      const Entry& entry = entries_[i];
      if (std::optional<std::size_t> distance =
              SlipsAway(want, entry.Name, entry.Folded, entry.Set)) {
        found.push_back({*distance, i});
      }
    }
  }
  auto rank = [&](const Candidate& candidate) {
    const Entry& entry = entries_[candidate.Index];
    return std::tuple(candidate.Distance, candidate.Distance > 0 ? entry.Folded.size() : 0,
                      entry.Order);
  };
  std::sort(found.begin(), found.end(),
            [&](const Candidate& a, const Candidate& b) { return rank(a) < rank(b); });
  std::vector<std::string> names;
  for (std::size_t i = 0; i < found.size() && i < kMostSuggestions; ++i) {
    names.push_back(entries_[found[i].Index].Name);
  }
  return names;
}

std::vector<std::string> NameSuggester::Names() const {
  std::vector<const Entry*> live;
  for (const auto& [name, index] : bySpelling_) live.push_back(&entries_[index]);
  std::sort(live.begin(), live.end(),
            [](const Entry* a, const Entry* b) { return a->Order < b->Order; });
  std::vector<std::string> names;
  for (const Entry* entry : live) names.push_back(entry->Name);
  return names;
}

}  // namespace kolt::check
