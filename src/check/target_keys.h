// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_TARGET_KEYS_H_
#define KOLT_CHECK_TARGET_KEYS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compiler/reference_table.h"

namespace kolt::check {

struct OutlineTopic;

// Every name a header defines, in any letter case, as it is defined.
using NameDefinitions =
    std::unordered_map<std::string, std::string, FoldedNameHash, FoldedNameEqual>;

// The targets of an outline's marks, each as a number that stands for the
// target in any letter case (as kolt looks names up): a row of numbers for
// each topic, one for each of its marks. Kept beside an analysis while it
// follows edits, so that the marks whose target an edit concerns are found
// by comparing numbers, and the targets no header defines are known without
// reading every mark's target again.
class TargetKeys {
 public:
  using Key = std::uint32_t;

  TargetKeys() = default;
  TargetKeys(std::span<const OutlineTopic> topics, const NameDefinitions& definitions);

  // The rows of `count` topics from `first` give way to rows for `topics`;
  // whether a new target is defined is read from `definitions`.
  void Replace(std::size_t first, std::size_t count, std::span<const OutlineTopic> topics,
               const NameDefinitions& definitions);
  // After a name came or went: whether its target is now defined.
  void Redefine(std::string_view name, bool defined);

  std::optional<Key> Find(std::string_view target) const;
  // Keys are numbers below this.
  std::size_t KeyCount() const { return spellings_.size(); }
  const std::vector<Key>& Row(std::size_t topic) const { return rows_[topic]; }
  std::size_t Rows() const { return rows_.size(); }
  // A spelling of the key's target (one of the marks' at some time).
  const std::string& Spelling(Key key) const { return spellings_[key]; }
  // The keys of targets no header defines that some mark still has.
  const std::set<Key>& Undefined() const { return undefined_; }

 private:
  Key Take(const std::string& target, const NameDefinitions& definitions);
  void Drop(Key key);

  std::unordered_map<std::string, Key, FoldedNameHash, FoldedNameEqual> keys_;
  std::vector<std::string> spellings_;
  std::vector<std::size_t> marks_;  // how many marks have each key
  std::vector<bool> defined_;
  std::vector<Key> free_;
  std::set<Key> undefined_;
  std::vector<std::vector<Key>> rows_;
};

}  // namespace kolt::check

#endif  // KOLT_CHECK_TARGET_KEYS_H_
