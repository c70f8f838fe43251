// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_HELP_SESSION_H_
#define KOLT_VIEWER_HELP_SESSION_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layout/topic_layout.h"
#include "viewer/help_document.h"
#include "viewer/index_list.h"
#include "viewer/navigation_history.h"
#include "viewer/text_search.h"

namespace kolt {

// The keys the viewer acts on; every other key is a kCharacter.
enum class ViewerKey {
  kCharacter,
  kTab,
  kBackTab,
  kEnter,
  kBackspace,
  kLeft,
  kRight,
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kEscape,
};

enum class ViewerMode {
  kTopic,         // a topic's text fills the window
  kIndex,         // the index list, to choose a topic from
  kSearchPrompt,  // the status line takes the text to search for
};

// What the viewer shows and how it answers each key, without a terminal: a
// screen of Width x Height cells whose last row is the status line and whose
// other rows show the topic's laid-out text from TopLine on.
class HelpSession {
 public:
  // The start topic must be one of the document's.
  HelpSession(HelpDocument document, std::size_t startTopic, int width, int height);

  // Lays the text out again for a new screen size, keeping the top line's
  // first character on the top line.
  void Resize(int width, int height);
  // Acts on a key; the character is that of a kCharacter key.
  void Press(ViewerKey key, char32_t character = 0);
  // Acts on a click of the mouse's first button on a screen cell: on a
  // cross-reference it follows it, on a row of the index it opens its topic.
  void Click(int row, int column);
  bool Finished() const { return finished_; }
  // Shows a message in the status line until the next key.
  void Notify(std::string message) { message_ = std::move(message); }
  // Scrolls the topic so that this line is on top, as far as it goes.
  void ScrollToLine(int line) { ScrollTo(line); }

  const HelpDocument& Document() const { return document_; }
  ViewerMode Mode() const { return mode_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The rows above the status line; at least 1.
  int TextRows() const;

  std::size_t CurrentTopic() const { return topic_; }
  const LaidOutTopic& Layout() const { return layout_; }
  int TopLine() const { return topLine_; }
  // The selected cross-reference, as its place in Layout().CrossRefs.
  std::optional<std::size_t> Selected() const { return selected_; }
  // Where the search match that was last gone to shows, when it is in the
  // topic shown.
  std::vector<ScreenSpan> MatchSpans() const;
  // What the last key did that the reader should know, or empty.
  const std::string& Message() const { return message_; }
  // The text typed at the search prompt, UTF-8.
  const std::string& Query() const { return query_; }
  // Whether the prompt, or the last search, goes back through the text.
  bool PromptSearchesBack() const { return promptBackward_; }
  const IndexList& Index() const { return index_; }
  std::size_t HistorySize() const { return history_.Size(); }
  const NavigationHistory& History() const { return history_; }
  // Takes the places of a session on an earlier help file of the same
  // source as its own history: each goes to the topic that has the same
  // first context number in this document, at the same text position and
  // selection; a place whose topic has no number, or whose number no topic
  // has now, is dropped.
  void TakeHistory(const HelpSession& earlier);

 private:
  void PressInTopic(ViewerKey key, char32_t character);
  void PressInIndex(ViewerKey key, char32_t character);
  void PressInPrompt(ViewerKey key, char32_t character);

  TopicPlace CurrentPlace() const;
  void Show(const TopicPlace& place);
  void GoTo(std::size_t topic);
  void ScrollTo(int line);
  void ShowLines(int first, int last);
  void SelectCrossRef(int step);
  std::optional<std::size_t> FirstVisibleCrossRef(int step) const;
  bool IsVisible(const LaidOutCrossRef& crossRef) const;
  void FollowCrossRef();
  std::optional<std::size_t> CrossRefAt(int line, int column) const;
  void GoBack();
  void Search();
  void GoToMatch(std::size_t match);
  // One match on in the document (step 1) or one back (step -1).
  void GoToNextMatch(int step);
  void OpenIndex();

  HelpDocument document_;
  int width_ = 1;
  int height_ = 1;
  ViewerMode mode_ = ViewerMode::kTopic;
  bool finished_ = false;

  std::size_t topic_ = 0;
  LaidOutTopic layout_;
  int topLine_ = 0;
  std::optional<std::size_t> selected_;
  NavigationHistory history_;
  std::string message_;

  std::string query_;
  bool promptBackward_ = false;
  std::string searchedFor_;
  bool searchBackward_ = false;
  std::vector<SearchMatch> matches_;
  std::optional<std::size_t> currentMatch_;

  IndexList index_;
};

}  // namespace kolt

#endif  // KOLT_VIEWER_HELP_SESSION_H_
