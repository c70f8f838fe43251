// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_UNIFIED_DIFF_H_
#define KOLT_TOOL_UNIFIED_DIFF_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace kolt {

// A unified diff from `before` to `after` (lines ended by LF, a CR kept as
// part of its line), with three lines of context; empty when they are the
// same. The fewest lines are removed and added (where the change is
// small enough to search); hunks closer than twice the context are joined.
std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after);

// The same diff written as its pieces come: consecutive pieces of `before`
// and `after`, a line cut between two pieces joined again, each pair of
// pieces compared as UnifiedDiff compares them (the last pair whole), hunks
// joined across pieces as it joins them. What is held is a pair of pieces,
// the lines of an unfinished hunk and the context that may lead the next.
// One pair of pieces gives the bytes UnifiedDiff gives.
class UnifiedDiffWriter {
 public:
  enum class Step : char { kKeep = ' ', kRemove = '-', kAdd = '+' };

  UnifiedDiffWriter(std::string_view path, Console& out);
  void Add(std::string_view before, std::string_view after);
  // Writes what is held; whether there was any difference.
  bool Finish();

 private:
  void Compare(std::string_view before, std::string_view after);
  void Flush(bool final);

  std::string path_;
  Console& out_;
  bool started_ = false;
  std::string heldBefore_;  // the last pieces, not yet compared
  std::string heldAfter_;
  // Lines one after another in one string, each found by where it ends.
  class HeldLines {
   public:
    void Push(std::string_view line);
    std::string_view Line(std::size_t i) const;
    void DropFront(std::size_t count);

   private:
    std::string text_;
    std::vector<std::size_t> ends_;
  };

  std::vector<Step> steps_;  // held, with the lines they stand for
  HeldLines a_;
  HeldLines b_;
  std::size_t lineA_ = 0;  // the lines written or dropped before a_, and before b_
  std::size_t lineB_ = 0;
};

}  // namespace kolt

#endif  // KOLT_TOOL_UNIFIED_DIFF_H_
