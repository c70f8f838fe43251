// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_CROSS_REF_MARKS_H_
#define KOLT_SOURCE_CROSS_REF_MARKS_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "common/short_string.h"
#include "helpformat/help_file_format.h"
#include "report/messages.h"
#include "source/source_observer.h"

namespace kolt {

// One cross-reference mark of the topic being read.
struct PendingCrossRef {
  std::string_view Target;  // as written, blanks and letter case kept; empty: no target
  std::int16_t Offset = 0;  // 1 + the 0-based position of its first shown byte in the topic's text
  std::uint8_t Length = 0;  // shown bytes

  friend bool operator==(const PendingCrossRef&, const PendingCrossRef&) = default;
};

// The marks of one topic in text order. A mark is a few bytes, its target a
// slice of one buffer of the topic's targets: a topic of thousands of marks
// makes no string for each, and the memory serves the next topic once
// cleared. A mark's Target stays valid until the next mark is added.
class PendingCrossRefList {
 public:
  PendingCrossRefList() = default;
  PendingCrossRefList(std::initializer_list<PendingCrossRef> marks);

  void push_back(const PendingCrossRef& mark);
  void clear() {
    marks_.clear();
    targets_.clear();
  }
  std::size_t size() const { return marks_.size(); }
  bool empty() const { return marks_.empty(); }
  PendingCrossRef operator[](std::size_t index) const {
    const Mark& mark = marks_[index];
    return {std::string_view(targets_).substr(mark.TargetStart, mark.TargetLength), mark.Offset,
            mark.Length};
  }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PendingCrossRef;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = PendingCrossRef;
    const_iterator(const PendingCrossRefList& list, std::size_t index)
        : list_(&list), index_(index) {}
    PendingCrossRef operator*() const { return (*list_)[index_]; }
    const_iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return index_ == other.index_; }

   private:
    const PendingCrossRefList* list_;
    std::size_t index_;
  };
  using iterator = const_iterator;
  const_iterator begin() const { return {*this, 0}; }
  const_iterator end() const { return {*this, marks_.size()}; }

  friend bool operator==(const PendingCrossRefList& a, const PendingCrossRefList& b);

 private:
  struct Mark {
    std::uint32_t TargetStart;
    std::uint8_t TargetLength;  // a target lies within one source line
    std::uint8_t Length;
    std::int16_t Offset;
  };
  std::vector<Mark> marks_;
  std::string targets_;
};

// Appends a mark. An offset that does not fit the stored signed 16 bits, or
// one mark more than a topic may hold, ends the run with "Topic too large.".
void AddPendingCrossRef(PendingCrossRefList& pending, std::string_view target, std::int32_t offset,
                        std::uint8_t length, Messages& messages);

// Cuts the marks "{shown}" and "{shown:target}" out of the line, leaving the
// shown text with its blanks made 0xFF, and records each one. "{{" stands
// for a literal "{". `lineOffset` is how many text bytes of the topic stand
// before the line. A mark without its "}" on the line ends the run. The
// observer, if any, is told where each mark stood in the line as it came in.
void CutCrossRefMarks(ShortString& line, std::int32_t lineOffset, PendingCrossRefList& pending,
                      Messages& messages, SourceObserver* observer = nullptr);

}  // namespace kolt

#endif  // KOLT_SOURCE_CROSS_REF_MARKS_H_
