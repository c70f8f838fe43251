// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_NAVIGATION_HISTORY_H_
#define KOLT_VIEWER_NAVIGATION_HISTORY_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace kolt {

// Where the reader was in a topic: enough to show it again as it was, at
// any window width.
struct TopicPlace {
  std::size_t Topic = 0;
  std::int32_t TopOffset = 0;      // text position of the top line's first character
  std::int16_t SelectedEntry = 0;  // the selected cross-reference's entry number, 0 for none

  friend bool operator==(const TopicPlace&, const TopicPlace&) = default;
};

// The places left for another topic, the latest last. It keeps the latest
// kDepth places and forgets older ones.
class NavigationHistory {
 public:
  static constexpr std::size_t kDepth = 500;

  void Push(const TopicPlace& place) {
    if (places_.size() == kDepth) places_.pop_front();
    places_.push_back(place);
  }
  std::optional<TopicPlace> Pop() {
    if (places_.empty()) return std::nullopt;
    TopicPlace place = places_.back();
    places_.pop_back();
    return place;
  }
  std::size_t Size() const { return places_.size(); }
  // The oldest first.
  const std::deque<TopicPlace>& Places() const { return places_; }

 private:
  std::deque<TopicPlace> places_;
};

}  // namespace kolt

#endif  // KOLT_VIEWER_NAVIGATION_HISTORY_H_
