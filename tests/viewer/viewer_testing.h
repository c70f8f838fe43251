// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_VIEWER_VIEWER_TESTING_H_
#define KOLT_TESTS_VIEWER_VIEWER_TESTING_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "helpformat/compiled_topic.h"
#include "layout/topic_layout.h"
#include "viewer/help_document.h"

namespace kolt::testing {

// Builds a topic the way the compiler lays out its text: each line followed
// by a blank (wrapped) or CR (unwrapped), an empty line as a lone CR. In a
// line, "{shown|N}" is a cross-reference to context number N whose shown
// text has its blanks made 0xFF.
class TopicBuilder {
 public:
  TopicBuilder& Wrapped(std::string_view lines) { return Add(true, lines); }
  TopicBuilder& Unwrapped(std::string_view lines) { return Add(false, lines); }

  // Moves the paragraphs out, so a builder is good for one Build. Cross-references are numbered
  // from 1 in the order they were added, while the vector counts from 0.
  std::unique_ptr<CompiledTopic> Build() {
    auto topic = std::make_unique<CompiledTopic>();
    for (TextParagraph& paragraph : paragraphs_) topic->AppendParagraph(std::move(paragraph));
    topic->SetCrossRefCount(static_cast<std::int16_t>(crossRefs_.size()));
    for (std::size_t i = 0; i < crossRefs_.size(); ++i) {
      topic->AssignCrossRef(static_cast<std::int16_t>(i + 1), crossRefs_[i]);
    }
    return topic;
  }

 private:
  TopicBuilder& Add(bool wrapped, std::string_view lines) {
    TextParagraph paragraph{wrapped, {}};
    std::size_t start = 0;
    // The bound is inclusive so that an empty text, or one that ends in a newline, still yields
    // its last empty line. After the last line, start becomes size + 1 and the loop ends.
    while (start <= lines.size()) {
      std::size_t end = std::min(lines.find('\n', start), lines.size());
      std::string_view line = lines.substr(start, end - start);
      if (line.empty()) {
        paragraph.TextBytes += '\r';
      } else {
        AppendLine(paragraph.TextBytes, line);
        paragraph.TextBytes += wrapped ? ' ' : '\r';
      }
      start = end + 1;
    }
    // Added only once the paragraph is complete, because AppendLine adds the current paragraph's
    // own size to this total.
    textLength_ += static_cast<std::int16_t>(paragraph.TextBytes.size());
    paragraphs_.push_back(std::move(paragraph));
    return *this;
  }

  void AppendLine(std::string& text, std::string_view line) {
    std::size_t at = 0;
    while (at < line.size()) {
      if (line[at] != '{') {
        text += line[at++];
        continue;
      }
      // A brace always opens a cross-reference, so the bar, the number and the closing brace must
      // follow in the same line.
      std::size_t bar = line.find('|', at);
      std::size_t close = line.find('}', bar);
      std::string shown(line.substr(at + 1, bar - at - 1));
      for (char& c : shown) c = c == ' ' ? '\xFF' : c;
      // Offsets count bytes from 1 across the whole topic. In "See {the index|20}" at the start of
      // a topic, 4 bytes come before the shown text, so the offset is 5 and the length 9.
      auto offset = static_cast<std::int16_t>(textLength_ + static_cast<int>(text.size()) + 1);
      // The substring runs on past the number, but stoul stops at the closing brace.
      auto target = static_cast<std::uint16_t>(std::stoul(std::string(line.substr(bar + 1))));
      crossRefs_.push_back({target, offset, static_cast<std::uint8_t>(shown.size())});
      text += shown;
      at = close + 1;
    }
  }

  std::vector<TextParagraph> paragraphs_;
  std::vector<CrossRefEntry> crossRefs_;
  std::int16_t textLength_ = 0;
};

// The numbers may be none, one or several. The unique_ptr makes this move-only, so tests fill
// their vectors with push_back and not from an initializer list, which would copy.
struct DocumentTopic {
  std::vector<std::uint16_t> ContextNumbers;
  std::unique_ptr<CompiledTopic> Topic;
};

// Takes the topics over and keeps their order, which tests rely on when they name a topic by its
// position.
inline HelpDocument MakeDocument(std::vector<DocumentTopic> topics) {
  std::vector<HelpDocument::TopicInMemory> inMemory;
  for (DocumentTopic& topic : topics) {
    inMemory.push_back({topic.ContextNumbers, std::move(topic.Topic)});
  }
  return HelpDocument(std::move(inMemory));
}

inline std::vector<std::string> LineTexts(const LaidOutTopic& layout) {
  std::vector<std::string> lines;
  for (const ScreenLine& line : layout.Lines) lines.push_back(line.Text());
  return lines;
}

}  // namespace kolt::testing

#endif  // KOLT_TESTS_VIEWER_VIEWER_TESTING_H_
