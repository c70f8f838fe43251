// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/unified_diff.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "common/text_lines.h"
#include "platform/console.h"

namespace kolt {
namespace {

using Step = UnifiedDiffWriter::Step;

constexpr std::size_t kContext = 3;
// Beyond this many lines removed and added, the lines between the common
// start and end are shown as one change: finding the fewest edits costs
// memory that grows with the square of their number.
constexpr std::size_t kMostEdits = 1000;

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

// The steps that turn the lines a into the lines b: the common start and end
// kept, the fewest edits between them where they can be searched.
std::vector<Step> LineSteps(std::span<const std::string_view> a,
                            std::span<const std::string_view> b) {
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
  return steps;
}

// The bytes up to and with the last LF, and the rest.
std::pair<std::string_view, std::string_view> WholeLines(std::string_view text) {
  std::size_t end = text.rfind('\n');
  end = end == std::string_view::npos ? 0 : end + 1;
  return {text.substr(0, end), text.substr(end)};
}

constexpr std::size_t kWritePiece = 64 * 1024;

}  // namespace

void UnifiedDiffWriter::HeldLines::Push(std::string_view line) {
  text_ += line;
  ends_.push_back(text_.size());
}

std::string_view UnifiedDiffWriter::HeldLines::Line(std::size_t i) const {
  std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(text_).substr(begin, ends_[i] - begin);
}

void UnifiedDiffWriter::HeldLines::DropFront(std::size_t count) {
  if (count == 0) return;
  std::size_t bytes = ends_[count - 1];
  text_.erase(0, bytes);
  ends_.erase(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::size_t& end : ends_) end -= bytes;
}

UnifiedDiffWriter::UnifiedDiffWriter(std::string_view path, Console& out)
    : path_(path), out_(out) {}

void UnifiedDiffWriter::Add(std::string_view before, std::string_view after) {
  // The pieces held are compared up to their last whole line once more
  // follows; the last pieces are compared whole, as UnifiedDiff compares.
  auto [linesBefore, restBefore] = WholeLines(heldBefore_);
  auto [linesAfter, restAfter] = WholeLines(heldAfter_);
  Compare(linesBefore, linesAfter);
  heldBefore_ = std::string(restBefore) + std::string(before);
  heldAfter_ = std::string(restAfter) + std::string(after);
  Flush(false);
}

bool UnifiedDiffWriter::Finish() {
  Compare(heldBefore_, heldAfter_);
  heldBefore_.clear();
  heldAfter_.clear();
  Flush(true);
  return started_;
}

void UnifiedDiffWriter::Compare(std::string_view before, std::string_view after) {
  if (before == after) {
    for (std::string_view line : LinesWithEnds(before)) {
      steps_.push_back(Step::kKeep);
      a_.Push(line);
      b_.Push(line);
    }
    return;
  }
  std::vector<std::string_view> a = LinesWithEnds(before);
  std::vector<std::string_view> b = LinesWithEnds(after);
  std::vector<Step> steps = LineSteps(a, b);
  steps_.insert(steps_.end(), steps.begin(), steps.end());
  for (std::string_view line : a) a_.Push(line);
  for (std::string_view line : b) b_.Push(line);
}

void UnifiedDiffWriter::Flush(bool final) {
  const std::vector<Step>& steps = steps_;
  std::size_t i = 0;
  std::size_t atA = 0;  // the held line of a, and of b, that step i stands at
  std::size_t atB = 0;
  std::size_t printed = 0;          // the steps before this are written
  std::size_t held = steps.size();  // the first step held for later
  while (i < steps.size()) {
    if (steps[i] == Step::kKeep) {
      ++i, ++atA, ++atB;
      continue;
    }
    // A hunk: context before, then changes until more than twice the
    // context of kept lines follows (or the end).
    std::size_t lead = std::min({kContext, lineA_ + atA, i - printed});
    std::size_t first = i - lead;
    std::size_t end = i;
    std::size_t kept = 0;
    bool ended = false;
    for (std::size_t j = i; j < steps.size(); ++j) {
      if (steps[j] != Step::kKeep) {
        end = j + 1;
        kept = 0;
      } else if (++kept > 2 * kContext) {
        ended = true;
        break;
      }
    }
    if (!ended && !final) {
      held = first;
      break;
    }
    end = std::min(steps.size(), end + kContext);
    std::size_t countA = 0;
    std::size_t countB = 0;
    for (std::size_t j = first; j < end; ++j) {
      countA += steps[j] != Step::kAdd;
      countB += steps[j] != Step::kRemove;
    }
    std::size_t startA = atA - lead;
    std::size_t startB = atB - lead;
    std::string out;
    if (!started_) out = "--- " + path_ + "\n+++ " + path_ + "\n";
    started_ = true;
    out +=
        "@@ -" + Range(lineA_ + startA, countA) + " +" + Range(lineB_ + startB, countB) + " @@\n";
    std::size_t lineA = startA;
    std::size_t lineB = startB;
    for (std::size_t j = first; j < end; ++j) {
      if (steps[j] == Step::kKeep) {
        Append(out, ' ', a_.Line(lineA++));
        ++lineB;
      } else if (steps[j] == Step::kRemove) {
        Append(out, '-', a_.Line(lineA++));
      } else {
        Append(out, '+', b_.Line(lineB++));
      }
      // A long hunk goes out in pieces.
      if (out.size() >= kWritePiece) {
        out_.Write(out);
        out.clear();
      }
    }
    out_.Write(out);
    i = end;
    atA = lineA;
    atB = lineB;
    printed = end;
  }
  // Kept for the next pieces: an unfinished hunk, or the last lines that
  // may lead one, never lines already written.
  if (held == steps.size())
    held = std::max(printed, steps.size() - std::min(kContext, steps.size()));
  std::size_t droppedA = 0;
  std::size_t droppedB = 0;
  for (std::size_t j = 0; j < held; ++j) {
    droppedA += steps[j] != Step::kAdd;
    droppedB += steps[j] != Step::kRemove;
  }
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(held));
  a_.DropFront(droppedA);
  b_.DropFront(droppedB);
  lineA_ += droppedA;
  lineB_ += droppedB;
}

std::string UnifiedDiff(std::string_view path, std::string_view before, std::string_view after) {
  if (before == after) return {};
  CapturingConsole out;
  UnifiedDiffWriter writer(path, out);
  writer.Add(before, after);
  writer.Finish();
  return out.text();
}

}  // namespace kolt
