// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "dump/marked_text.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

#include "common/text_encoding.h"
#include "helpformat/topic_text.h"

namespace kolt {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr unsigned char kHardBlank = 0xFF;

struct DrawnMark {
  ShownRange Range;
  std::string Close;  // "](#4)" and the like
};

std::string CloseMarker(const HelpFileSurvey& survey, std::uint16_t refValue) {
  switch (survey.TargetOf(refValue)) {
    case CrossRefTarget::kPlaceholder:
      return "](unresolved)";
    case CrossRefTarget::kNotInIndex:
      return "](#" + std::to_string(refValue) + ": unresolved)";
    case CrossRefTarget::kTopic:
    case CrossRefTarget::kNoRecord:
      break;
  }
  return "](#" + std::to_string(refValue) + ")";
}

void AppendEscapedByte(std::string& out, unsigned char byte) {
  std::array<char, 8> escape{};
  std::snprintf(escape.data(), escape.size(), "\\x%02X", byte);
  out += escape.data();
}

// Draws the marks and escapes the bytes of one topic's text.
class MarkedTextRenderer {
 public:
  MarkedTextRenderer(std::string_view text, std::vector<DrawnMark> marks)
      : text_(text),
        marks_(std::move(marks)),
        opensAt_(text.size() + 1),
        closesAt_(text.size() + 1) {
    for (std::size_t i = 0; i < marks_.size(); ++i) {
      const ShownRange& range = marks_[i].Range;
      opensAt_[range.Begin].push_back(i);
      if (range.End > range.Begin) closesAt_[range.End].push_back(i);
    }
  }

  // The paragraph of bytes [begin, end). Marks that end where the paragraph
  // ends close in it; marks that begin there open in the next paragraph that
  // has text.
  std::string RenderParagraph(std::size_t begin, std::size_t end) {
    for (std::size_t at = begin; at < end;) {
      if (at != begin) AppendCloses(at);
      AppendOpens(at);
      at += AppendCharacter(at, end);
    }
    if (end > begin) AppendCloses(end);
    return std::exchange(out_, {});
  }

 private:
  // Marks open and close like brackets: the last one opened closes first.
  void AppendCloses(std::size_t at) {
    const std::vector<std::size_t>& closing = closesAt_[at];
    for (auto mark = closing.rbegin(); mark != closing.rend(); ++mark) out_ += marks_[*mark].Close;
  }

  void AppendOpens(std::size_t at) {
    for (std::size_t mark : opensAt_[at]) {
      out_ += '[';
      if (marks_[mark].Range.End == at) out_ += marks_[mark].Close;
    }
  }

  // Appends the character at the position and returns how many bytes it took.
  std::size_t AppendCharacter(std::size_t at, std::size_t end) {
    auto byte = static_cast<unsigned char>(text_[at]);
    if (byte >= 0x80 && byte != kHardBlank) {
      std::size_t length = Utf8SequenceLength(text_.substr(at, end - at));
      if (length > 0 && !MarkBoundaryWithin(at, length)) {
        out_ += text_.substr(at, length);
        return length;
      }
    }
    AppendReadableByte(byte);
    return 1;
  }

  bool MarkBoundaryWithin(std::size_t at, std::size_t length) const {
    for (std::size_t i = at + 1; i < at + length; ++i) {
      if (!opensAt_[i].empty() || !closesAt_[i].empty()) return true;
    }
    return false;
  }

  void AppendReadableByte(unsigned char byte) {
    if (byte == kCarriageReturn) {
      out_ += '\n';
    } else if (byte == kHardBlank) {
      out_ += ' ';
    } else if (byte == '\\' || byte == '[' || byte == ']') {
      out_ += '\\';
      out_ += static_cast<char>(byte);
    } else if (byte < 0x20 || byte >= 0x7F) {
      AppendEscapedByte(out_, byte);
    } else {
      out_ += static_cast<char>(byte);
    }
  }

  std::string_view text_;
  std::vector<DrawnMark> marks_;
  // The marks, by number, that open or close before each byte (and at the end).
  std::vector<std::vector<std::size_t>> opensAt_;
  std::vector<std::vector<std::size_t>> closesAt_;
  std::string out_;  // the paragraph being rendered
};

std::vector<DrawnMark> MarksInside(const HelpFileSurvey& survey, const TopicView& topic,
                                   std::size_t textLength) {
  std::vector<DrawnMark> marks;
  for (const CrossRefEntry& entry : topic.CrossRefs) {
    if (auto range = ShownRangeOf(entry, textLength); range && range->Whole) {
      marks.push_back({*range, CloseMarker(survey, entry.RefValue)});
    }
  }
  return marks;
}

}  // namespace

std::vector<std::string> RenderMarkedParagraphs(const HelpFileSurvey& survey,
                                                const TopicView& topic) {
  std::string_view text = topic.Text;
  MarkedTextRenderer renderer(text, MarksInside(survey, topic, text.size()));
  std::vector<std::string> paragraphs;
  std::size_t begin = 0;
  for (const ParagraphView& paragraph : topic.Paragraphs) {
    std::size_t end = begin + paragraph.Text.size();
    paragraphs.push_back(renderer.RenderParagraph(begin, end));
    begin = end;
  }
  return paragraphs;
}

}  // namespace kolt
