// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/target_keys.h"

#include "check/source_analysis.h"

namespace kolt::check {

// Numbers the distinct targets of the marks and counts the marks on each number. Replace drops the
// marks of the old rows and takes those of the new: Take gives a target its number at its first
// mark, and Drop frees the number for reuse at its last. The set of undefined targets follows both
// these edits and Redefine. Construction is a Replace on no rows.
TargetKeys::TargetKeys(std::span<const OutlineTopic> topics, const NameDefinitions& definitions) {
  Replace(0, 0, topics, definitions);
}

TargetKeys::Key TargetKeys::Take(const std::string& target, const NameDefinitions& definitions) {
  auto [known, added] = keys_.try_emplace(target, 0);
  if (added) {
    if (free_.empty()) {
      known->second = static_cast<Key>(spellings_.size());
      spellings_.emplace_back();
      marks_.push_back(0);
      defined_.push_back(false);
    } else {
      known->second = free_.back();
      free_.pop_back();
    }
    Key key = known->second;
    spellings_[key] = target;
    // Read only when the target is new here; for one already numbered, defined_ changes through
    // Redefine alone.
    defined_[key] = definitions.contains(target);
  }
  Key key = known->second;
  if (marks_[key]++ == 0 && !defined_[key]) undefined_.insert(key);
  return key;
}

void TargetKeys::Drop(Key key) {
  if (--marks_[key] > 0) return;
  undefined_.erase(key);
  // The map is searched by this spelling, so the entry must go before the spelling is cleared.
  keys_.erase(spellings_[key]);
  spellings_[key].clear();
  free_.push_back(key);
}

void TargetKeys::Replace(std::size_t first, std::size_t count, std::span<const OutlineTopic> topics,
                         const NameDefinitions& definitions) {
  auto begin = rows_.begin() + static_cast<std::ptrdiff_t>(first);
  for (auto row = begin; row != begin + static_cast<std::ptrdiff_t>(count); ++row) {
    // Dropping before taking frees these numbers for the new rows, so a target in both old and new
    // rows may come back under another number.
    for (Key key : *row) Drop(key);
  }
  std::vector<std::vector<Key>> made;
  made.reserve(topics.size());
  for (const OutlineTopic& topic : topics) {
    std::vector<Key>& row = made.emplace_back();
    row.reserve(topic.Marks.size());
    for (const OutlineMark& mark : topic.Marks) row.push_back(Take(mark.Target, definitions));
  }
  begin = rows_.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
  rows_.insert(begin, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
}

void TargetKeys::Redefine(std::string_view name, bool defined) {
  std::optional<Key> key = Find(name);
  // A name that no mark has is left alone: Take looks it up if a mark brings it later.
  if (!key || defined_[*key] == defined) return;
  defined_[*key] = defined;
  if (defined) {
    undefined_.erase(*key);
  } else {
    undefined_.insert(*key);
  }
}

std::optional<TargetKeys::Key> TargetKeys::Find(std::string_view target) const {
  auto known = keys_.find(target);
  if (known == keys_.end()) return std::nullopt;
  return known->second;
}

}  // namespace kolt::check
