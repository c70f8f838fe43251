// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/help_session.h"

#include <algorithm>
#include <utility>

#include "helpformat/help_file_format.h"
#include "layout/character_decoding.h"

namespace kolt {
namespace {

// Refuses ASCII controls, DEL and the range 0x80 to 0x9F, so that the search text holds only
// characters that can be shown.
bool IsPrintable(char32_t character) {
  return character >= 0x20 && character != 0x7F && !(character >= 0x80 && character < 0xA0);
}

// Drops the last UTF-8 character of the text.
void DropLastCharacter(std::string& text) {
  // Continuation bytes come off first, and the loop stops after the first byte that is not one.
  // For C3 A9 it removes A9, then C3. An empty text stays empty.
  while (!text.empty()) {
    auto byte = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((byte & 0xC0) != 0x80) return;
  }
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

// The index is built from the member document_, not from the parameter, which has been moved from
// by then; this relies on document_ being declared before index_. Sizes are raised to at least 1
// before Show lays the topic out with them.
HelpSession::HelpSession(HelpDocument document, std::size_t startTopic, int width, int height)
    : document_(std::move(document)),
      width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      index_(document_) {
  Show({startTopic, 0, 0});
}

int HelpSession::TextRows() const {
  return std::max(height_ - 1, 1);
}

void HelpSession::Resize(int width, int height) {
  // The place must be taken while the old layout still stands: it holds a text offset, which
  // survives a change of width, whereas a line number does not.
  TopicPlace place = CurrentPlace();
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  Show(place);
  index_.KeepSelectionVisible(TextRows());
}

void HelpSession::Press(ViewerKey key, char32_t character) {
  // Cleared before the key is handled, so a message set by this key stays until the next key or
  // click.
  message_.clear();
  switch (mode_) {
    case ViewerMode::kTopic:
      PressInTopic(key, character);
      break;
    case ViewerMode::kIndex:
      PressInIndex(key, character);
      break;
    case ViewerMode::kSearchPrompt:
      PressInPrompt(key, character);
      break;
  }
}

void HelpSession::PressInTopic(ViewerKey key, char32_t character) {
  int page = TextRows();
  switch (key) {
    case ViewerKey::kTab:
      return SelectCrossRef(1);
    case ViewerKey::kBackTab:
      return SelectCrossRef(-1);
    case ViewerKey::kEnter:
      return FollowCrossRef();
    case ViewerKey::kBackspace:
    case ViewerKey::kLeft:
      return GoBack();
    case ViewerKey::kUp:
      return ScrollTo(topLine_ - 1);
    case ViewerKey::kDown:
      return ScrollTo(topLine_ + 1);
    case ViewerKey::kPageUp:
      return ScrollTo(topLine_ - page);
    case ViewerKey::kPageDown:
      return ScrollTo(topLine_ + page);
    case ViewerKey::kHome:
      return ScrollTo(0);
    case ViewerKey::kEnd:
      // One past the last line on purpose; ScrollTo cuts it back to the last full window.
      return ScrollTo(static_cast<int>(layout_.Lines.size()));
    case ViewerKey::kEscape:
      finished_ = true;
      return;
    case ViewerKey::kCharacter:
      break;
    default:
      return;
  }
  switch (character) {
    case U'q':
      finished_ = true;
      break;
    case U'i':
      OpenIndex();
      break;
    case U'/':
    case U'?':
      // Only the prompt's own direction and text change here. The last search keeps its text,
      // direction and matches, so leaving with Escape lets n go on with it.
      mode_ = ViewerMode::kSearchPrompt;
      promptBackward_ = character == U'?';
      query_.clear();
      break;
    case U'n':
      // The step is relative to the direction of the last search: after a search with ?, n goes
      // back and N goes forward.
      GoToNextMatch(searchBackward_ ? -1 : 1);
      break;
    case U'N':
      GoToNextMatch(searchBackward_ ? 1 : -1);
      break;
    default:
      break;
  }
}

void HelpSession::PressInIndex(ViewerKey key, char32_t character) {
  int page = TextRows();
  auto rowCount = static_cast<int>(index_.Rows().size());
  switch (key) {
    case ViewerKey::kUp:
      return index_.MoveBy(-1, page);
    case ViewerKey::kDown:
      return index_.MoveBy(1, page);
    case ViewerKey::kPageUp:
      return index_.MoveBy(-page, page);
    case ViewerKey::kPageDown:
      return index_.MoveBy(page, page);
    case ViewerKey::kHome:
      // The full row count is a long enough move to reach either end from any row.
      return index_.MoveBy(-rowCount, page);
    case ViewerKey::kEnd:
      return index_.MoveBy(rowCount, page);
    case ViewerKey::kEnter:
      // The mode changes even when there is no row to open, so Enter leaves the index in any case.
      mode_ = ViewerMode::kTopic;
      if (rowCount > 0) GoTo(index_.Rows()[static_cast<std::size_t>(index_.Selected())].Topic);
      return;
    case ViewerKey::kEscape:
    case ViewerKey::kBackspace:
    case ViewerKey::kLeft:
      mode_ = ViewerMode::kTopic;
      return;
    case ViewerKey::kCharacter:
      if (character == U'i') mode_ = ViewerMode::kTopic;
      if (character == U'q') finished_ = true;
      return;
    default:
      return;
  }
}

void HelpSession::PressInPrompt(ViewerKey key, char32_t character) {
  switch (key) {
    case ViewerKey::kEnter:
      mode_ = ViewerMode::kTopic;
      // Enter on an empty prompt just closes it and leaves the earlier search as it was.
      if (!query_.empty()) Search();
      return;
    case ViewerKey::kEscape:
      mode_ = ViewerMode::kTopic;
      return;
    case ViewerKey::kBackspace:
      DropLastCharacter(query_);
      return;
    case ViewerKey::kCharacter:
      if (IsPrintable(character)) AppendUtf8(query_, character);
      return;
    default:
      return;
  }
}

void HelpSession::Click(int row, int column) {
  message_.clear();
  // Drops clicks on the status line and outside the text rows, for the index and the topic alike.
  if (row < 0 || row >= TextRows()) return;
  if (mode_ == ViewerMode::kIndex) {
    int entry = index_.TopRow() + row;
    if (entry >= static_cast<int>(index_.Rows().size())) return;
    // Moves the selection by its distance to the clicked row, then takes the same path as Enter,
    // so click and key open a topic in one way.
    index_.MoveBy(entry - index_.Selected(), TextRows());
    return PressInIndex(ViewerKey::kEnter, 0);
  }
  if (mode_ != ViewerMode::kTopic) return;
  std::optional<std::size_t> crossRef = CrossRefAt(topLine_ + row, column);
  if (!crossRef) return;
  selected_ = crossRef;
  FollowCrossRef();
}

std::optional<std::size_t> HelpSession::CrossRefAt(int line, int column) const {
  // A cross-reference broken over several lines has a span on each, and a hit on any of them
  // counts. EndColumn lies just past the span.
  for (std::size_t i = 0; i < layout_.CrossRefs.size(); ++i) {
    for (const ScreenSpan& span : layout_.CrossRefs[i].Spans) {
      if (span.Line == line && column >= span.FirstColumn && column < span.EndColumn) return i;
    }
  }
  return std::nullopt;
}

// Describes the view in terms that outlive the layout: the text offset of the top line and the
// Entry of the selected cross-reference, rather than its index in the layout.
TopicPlace HelpSession::CurrentPlace() const {
  TopicPlace place{topic_, 0, 0};
  if (!layout_.Lines.empty()) {
    place.TopOffset = layout_.Lines[static_cast<std::size_t>(topLine_)].TextOffset;
  }
  if (selected_) place.SelectedEntry = layout_.CrossRefs[*selected_].Entry;
  return place;
}

// Everything after the layout depends on it: LineAtOffset searches the new lines and ScrollTo
// clamps against their count. The old selection is an index into the old layout, so it is reset
// before the saved Entry is looked up again. This leaves the history alone; GoTo is the one that
// records.
void HelpSession::Show(const TopicPlace& place) {
  topic_ = place.Topic;
  layout_ = LayoutTopic(document_.Record(topic_), width_);
  topLine_ = 0;
  ScrollTo(LineAtOffset(layout_, place.TopOffset));
  selected_.reset();
  for (std::size_t i = 0; i < layout_.CrossRefs.size(); ++i) {
    if (layout_.CrossRefs[i].Entry == place.SelectedEntry) selected_ = i;
  }
}

void HelpSession::GoTo(std::size_t topic) {
  // The place being left must be pushed before Show replaces the topic, layout and scroll position
  // it is made from.
  history_.Push(CurrentPlace());
  Show({topic, 0, 0});
}

void HelpSession::ScrollTo(int line) {
  // With 100 lines and 24 text rows the last top line is 76. A topic shorter than the window gives
  // 0, which also keeps the clamp's bounds in order.
  int lastTop = std::max(0, static_cast<int>(layout_.Lines.size()) - TextRows());
  topLine_ = std::clamp(line, 0, lastTop);
}

// Scrolls as little as it takes to show the lines, or their first ones when
// they do not all fit.
void HelpSession::ShowLines(int first, int last) {
  if (first < topLine_) {
    ScrollTo(first);
  } else if (last >= topLine_ + TextRows()) {
    ScrollTo(std::min(first, last - TextRows() + 1));
  }
}

bool HelpSession::IsVisible(const LaidOutCrossRef& crossRef) const {
  return std::any_of(crossRef.Spans.begin(), crossRef.Spans.end(), [this](const ScreenSpan& s) {
    return s.Line >= topLine_ && s.Line < topLine_ + TextRows();
  });
}

// With no selection in sight, Tab starts from the top of the window and
// Shift-Tab from its bottom.
std::optional<std::size_t> HelpSession::FirstVisibleCrossRef(int step) const {
  // Needs at least one cross-reference, which SelectCrossRef checks first; otherwise the fallbacks
  // below would name an element that does not exist. Going forward tests the last line of each one
  // and going back the first, so one that is partly in the window counts. If none qualifies, the
  // choice wraps to the first or the last.
  const std::vector<LaidOutCrossRef>& crossRefs = layout_.CrossRefs;
  int bottom = topLine_ + TextRows();
  if (step > 0) {
    for (std::size_t i = 0; i < crossRefs.size(); ++i) {
      if (crossRefs[i].Spans.back().Line >= topLine_) return i;
    }
    return 0;
  }
  for (std::size_t i = crossRefs.size(); i-- > 0;) {
    if (crossRefs[i].Spans.front().Line < bottom) return i;
  }
  return crossRefs.size() - 1;
}

void HelpSession::SelectCrossRef(int step) {
  const std::vector<LaidOutCrossRef>& crossRefs = layout_.CrossRefs;
  if (crossRefs.empty()) {
    message_ = "This topic has no cross-references.";
    return;
  }
  // A selection scrolled out of sight is not stepped from, since that would pull the window back
  // to where it was.
  if (selected_ && IsVisible(crossRefs[*selected_])) {
    auto count = static_cast<std::ptrdiff_t>(crossRefs.size());
    // Adding the count keeps the remainder from going negative: from 0 with step -1 and 3
    // cross-references, (0 - 1 + 3) % 3 = 2.
    auto next = (static_cast<std::ptrdiff_t>(*selected_) + step + count) % count;
    selected_ = static_cast<std::size_t>(next);
  } else {
    selected_ = FirstVisibleCrossRef(step);
  }
  const LaidOutCrossRef& crossRef = crossRefs[*selected_];
  ShowLines(crossRef.Spans.front().Line, crossRef.Spans.back().Line);
}

void HelpSession::FollowCrossRef() {
  if (!selected_) {
    message_ = layout_.CrossRefs.empty() ? "This topic has no cross-references."
                                         : "No cross-reference is selected: press Tab.";
    return;
  }
  std::uint16_t target = layout_.CrossRefs[*selected_].Target;
  // The undefined value is caught before the lookup, so it gets its own message instead of being
  // reported as a context number.
  if (target == kUndefinedRefValue) {
    message_ = "This cross-reference has no target topic.";
    return;
  }
  std::optional<std::size_t> topic = document_.FindTopic(target);
  if (!topic) {
    message_ = "No topic has the context number " + std::to_string(target) + ".";
    return;
  }
  GoTo(*topic);
}

void HelpSession::TakeHistory(const HelpSession& earlier) {
  // Gathered apart and moved in at the end, so the places this session had before are replaced,
  // not added to.
  NavigationHistory taken;
  for (const TopicPlace& place : earlier.history_.Places()) {
    const std::vector<std::uint16_t>& numbers =
        earlier.document_.Topics()[place.Topic].ContextNumbers;
    // Must come before front(), which needs a number to be there.
    if (numbers.empty()) continue;
    if (std::optional<std::size_t> same = document_.FindTopic(numbers.front())) {
      taken.Push({*same, place.TopOffset, place.SelectedEntry});
    }
  }
  history_ = std::move(taken);
}

void HelpSession::GoBack() {
  std::optional<TopicPlace> place = history_.Pop();
  if (!place) {
    message_ = "No earlier topic.";
    return;
  }
  // Goes through Show, not GoTo, so that going back does not push the place just left.
  Show(*place);
}

void HelpSession::Search() {
  // Copied, because the prompt clears and edits query_ while later repeats and messages still need
  // the text that was searched for.
  searchedFor_ = query_;
  searchBackward_ = promptBackward_;
  matches_ = FindMatches(document_, searchedFor_);
  // The old index must not outlive the old matches: MatchSpans uses it to read matches_ whenever
  // it is set, even after a search that found nothing.
  currentMatch_.reset();
  if (matches_.empty()) {
    message_ = "No match for " + Quoted(searchedFor_) + ".";
    return;
  }
  // The first match at or after the top of the window; searching back, the
  // last one before it. Past either end the search goes round.
  std::int32_t here = CurrentPlace().TopOffset;
  // Relies on the matches being ordered by topic, then by offset. With 5 matches and the first one
  // from here on at index 3, a forward search goes to 3 and a backward one to 2. At index 0,
  // searching back wraps to 4.
  auto from = std::find_if(matches_.begin(), matches_.end(), [&](const SearchMatch& match) {
    return match.Topic > topic_ || (match.Topic == topic_ && match.Offset >= here);
  });
  auto at = static_cast<std::size_t>(from - matches_.begin());
  if (searchBackward_) {
    GoToMatch(at == 0 ? matches_.size() - 1 : at - 1);
  } else {
    GoToMatch(at == matches_.size() ? 0 : at);
  }
}

void HelpSession::GoToMatch(std::size_t match) {
  // Set before MatchSpans is called, which reads it, and the topic is changed before that too, as
  // spans are found only in the topic shown. A match in the current topic adds no history entry.
  currentMatch_ = match;
  const SearchMatch& found = matches_[match];
  if (found.Topic != topic_) GoTo(found.Topic);
  std::vector<ScreenSpan> spans = MatchSpans();
  if (!spans.empty()) ShowLines(spans.front().Line, spans.back().Line);
  message_ = "Match " + std::to_string(match + 1) + " of " + std::to_string(matches_.size()) +
             " for " + Quoted(searchedFor_) + ".";
}

void HelpSession::GoToNextMatch(int step) {
  if (matches_.empty()) {
    message_ = searchedFor_.empty() ? "No search to repeat: press / to search."
                                    : "No match for " + Quoted(searchedFor_) + ".";
    return;
  }
  std::size_t count = matches_.size();
  if (!currentMatch_) {
    GoToMatch(step > 0 ? 0 : count - 1);
    return;
  }
  // Unsigned, so the step back adds count - 1 instead of subtracting 1: from match 0 of 5 it gives
  // (0 + 4) % 5 = 4.
  GoToMatch(step > 0 ? (*currentMatch_ + 1) % count : (*currentMatch_ + count - 1) % count);
}

std::vector<ScreenSpan> HelpSession::MatchSpans() const {
  // Worked out from the current layout on each call, so the spans stay right after a resize. They
  // are empty once another topic is shown, though the match is remembered for n and N.
  if (!currentMatch_ || matches_[*currentMatch_].Topic != topic_) return {};
  const SearchMatch& match = matches_[*currentMatch_];
  return SpansOfText(layout_, match.Offset, match.Length);
}

void HelpSession::OpenIndex() {
  // An empty index is never entered: the topic stays on screen with a message.
  if (index_.Rows().empty()) {
    message_ = "The help file's index is empty.";
    return;
  }
  mode_ = ViewerMode::kIndex;
  index_.SelectTopic(topic_, TextRows());
}

}  // namespace kolt
