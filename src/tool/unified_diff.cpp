// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/unified_diff.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "common/text_lines.h"

namespace kolt {
namespace {

constexpr std::size_t kContext = 3;
// Beyond this many lines removed and added, the lines between the common
// start and end are shown as one change: finding the fewest edits costs
// memory that grows with the square of their number.
constexpr std::size_t kMostEdits = 1000;

enum class Step : char { kKeep = ' ', kRemove = '-', kAdd = '+' };

// The fewest removals and additions that turn a into b (Myers' greedy
// walk along the diagonals), or none when they are more than kMostEdits.
std::optional<std::vector<Step>> FewestEdits(std::span<const std::string_view> a,
                                             std::span<const std::string_view> b) {
  const auto n = static_cast<std::ptrdiff_t>(a.size());
  const auto m = static_cast<std::ptrdiff_t>(b.size());
  const auto most = static_cast<std::ptrdiff_t>(std::min(kMostEdits, a.size() + b.size()));
  // reach[d][k + d]: how far along a the walk with d edits gets on diagonal k.
  std::vector<std::vector<std::ptrdiff_t>> reach;
  std::vector<std::ptrdiff_t> last;
  for (std::ptrdiff_t d = 0; d <= most; ++d) {
    std::vector<std::ptrdiff_t> now(static_cast<std::size_t>(2 * d + 1));
    for (std::ptrdiff_t k = -d; k <= d; k += 2) {
      auto at = [&](std::ptrdiff_t diagonal) {
        return last[static_cast<std::size_t>(diagonal + d - 1)];
      };
      std::ptrdiff_t x = 0;
      if (d == 0) {
        x = 0;
      } else if (k == -d || (k != d && at(k - 1) < at(k + 1))) {
        x = at(k + 1);  // an addition
      } else {
        x = at(k - 1) + 1;  // a removal
      }
      std::ptrdiff_t y = x - k;
      while (x < n && y < m && a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
        ++x;
        ++y;
      }
      now[static_cast<std::size_t>(k + d)] = x;
      if (x >= n && y >= m) {
        reach.push_back(std::move(now));
        // Back from the end, one edit at a time.
        std::vector<Step> steps;
        std::ptrdiff_t endX = n;
        std::ptrdiff_t endY = m;
        for (std::ptrdiff_t e = d; e > 0; --e) {
          const std::vector<std::ptrdiff_t>& before = reach[static_cast<std::size_t>(e - 1)];
          std::ptrdiff_t diagonal = endX - endY;
          auto was = [&](std::ptrdiff_t kk) {
            return before[static_cast<std::size_t>(kk + e - 1)];
          };
          bool added = diagonal == -e || (diagonal != e && was(diagonal - 1) < was(diagonal + 1));
          std::ptrdiff_t fromK = added ? diagonal + 1 : diagonal - 1;
          std::ptrdiff_t fromX = was(fromK);
          std::ptrdiff_t fromY = fromX - fromK;
          std::ptrdiff_t startX = added ? fromX : fromX + 1;
          for (std::ptrdiff_t i = endX; i > startX; --i) steps.push_back(Step::kKeep);
          steps.push_back(added ? Step::kAdd : Step::kRemove);
          endX = fromX;
          endY = fromY;
        }
        for (std::ptrdiff_t i = endX; i > 0; --i) steps.push_back(Step::kKeep);
        std::reverse(steps.begin(), steps.end());
        return steps;
      }
    }
    reach.push_back(now);
    last = std::move(now);
  }
  return std::nullopt;
}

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
  std::vector<std::string_view> a = LinesWithEnds(before);
  std::vector<std::string_view> b = LinesWithEnds(after);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  std::span<const std::string_view> middleA(a.data() + head, a.size() - head - tail);
  std::span<const std::string_view> middleB(b.data() + head, b.size() - head - tail);
  std::vector<Step> steps(head, Step::kKeep);
  if (std::optional<std::vector<Step>> fewest = FewestEdits(middleA, middleB)) {
    steps.insert(steps.end(), fewest->begin(), fewest->end());
  } else {
    steps.insert(steps.end(), middleA.size(), Step::kRemove);
    steps.insert(steps.end(), middleB.size(), Step::kAdd);
  }
  steps.insert(steps.end(), tail, Step::kKeep);

  std::string out = "--- " + std::string(path) + "\n+++ " + std::string(path) + "\n";
  std::size_t i = 0;
  std::size_t lineA = 0;  // the line of a, and of b, that step i stands at
  std::size_t lineB = 0;
  while (i < steps.size()) {
    if (steps[i] == Step::kKeep) {
      ++i, ++lineA, ++lineB;
      continue;
    }
    // A hunk: context before, then changes until more than twice the
    // context of kept lines follows (or the end).
    std::size_t lead = std::min({kContext, lineA, i});
    std::size_t first = i - lead;
    std::size_t end = i;
    std::size_t kept = 0;
    for (std::size_t j = i; j < steps.size(); ++j) {
      if (steps[j] != Step::kKeep) {
        end = j + 1;
        kept = 0;
      } else if (++kept > 2 * kContext) {
        break;
      }
    }
    end = std::min(steps.size(), end + kContext);
    std::size_t countA = 0;
    std::size_t countB = 0;
    for (std::size_t j = first; j < end; ++j) {
      countA += steps[j] != Step::kAdd;
      countB += steps[j] != Step::kRemove;
    }
    std::size_t startA = lineA - lead;
    std::size_t startB = lineB - lead;
    out += "@@ -" + Range(startA, countA) + " +" + Range(startB, countB) + " @@\n";
    std::size_t atA = startA;
    std::size_t atB = startB;
    for (std::size_t j = first; j < end; ++j) {
      if (steps[j] == Step::kKeep) {
        Append(out, ' ', a[atA++]);
        ++atB;
      } else if (steps[j] == Step::kRemove) {
        Append(out, '-', a[atA++]);
      } else {
        Append(out, '+', b[atB++]);
      }
    }
    i = end;
    lineA = atA;
    lineB = atB;
  }
  return out;
}

}  // namespace kolt
