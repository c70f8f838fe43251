// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/text_encoding.h"
#include "export/document_export.h"
#include "export/export_topic.h"
#include "layout/compact_layout.h"

namespace kolt {
namespace {

void AppendNumbersLine(std::string& out, const CatalogEntry& entry) {
  if (entry.ContextNumbers.empty()) {
    out += "No context number";
    return;
  }
  out += entry.ContextNumbers.size() == 1 ? "Context number " : "Context numbers ";
  for (std::size_t i = 0; i < entry.ContextNumbers.size(); ++i) {
    if (i > 0) out += ", ";
    out += std::to_string(entry.ContextNumbers[i]);
  }
}

// The line's text without the blanks at its end.
void AppendTrimmed(std::string& out, const ScreenLine& line) {
  std::size_t shown = line.Characters.size();
  while (shown > 0 && line.Characters[shown - 1].Glyph == U' ') --shown;
  // ASCII, which most lines are made of, a byte each in place.
  std::size_t at = out.size();
  out.resize(at + shown);
  std::size_t i = 0;
  for (; i < shown && line.Characters[i].Glyph < 0x80; ++i) {
    out[at++] = static_cast<char>(line.Characters[i].Glyph);
  }
  out.resize(at);
  for (; i < shown; ++i) AppendUtf8(out, line.Characters[i].Glyph);
}

// A plain line's text without the blanks at its end.
void AppendTrimmed(std::string& out, std::string_view bytes) {
  std::size_t at = out.size();
  AppendPlainShown(out, bytes);
  std::size_t end = out.size();
  while (end > at && out[end - 1] == ' ') --end;
  out.resize(end);
}

// Where a line's marks go: the columns a cross-reference shows on it.
struct Mark {
  int Line = 0;
  int FirstColumn = 0;
  int EndColumn = 0;
  char Sign = '^';
};

class TextWriter {
 public:
  TextWriter(const TopicCatalog& catalog, int width, Console& out)
      : catalog_(catalog), width_(width), out_(out) {}

  // Writes the topic out whole: what waits is never more than one topic.
  void Topic(std::size_t topic, const TopicView& read) {
    const CatalogEntry& entry = catalog_.Entries()[topic];
    page_.clear();
    page_.append(static_cast<std::size_t>(width_), '-');
    page_ += '\n';
    AppendNumbersLine(page_, entry);
    page_ += "\n\n";
    LayoutCompact(read.Paragraphs, read.CrossRefs, width_, layout_);
    CollectMarks();
    std::size_t nextMark = 0;
    for (std::size_t line = 0; line < layout_.Lines.size(); ++line) {
      const CompactLine& laidOut = layout_.Lines[line];
      if (laidOut.IsPlain()) {
        AppendTrimmed(page_, TextSlice(read.Text, laidOut.First, laidOut.End));
      } else {
        AppendTrimmed(page_, layout_.FullLines[static_cast<std::size_t>(laidOut.Full)]);
      }
      page_ += '\n';
      nextMark = MarksLine(line, nextMark);
    }
    Targets(read.Text);
    page_ += '\n';
    out_.Write(page_);
  }

 private:
  bool Leads(std::uint16_t target) const {
    return target != help::kUnresolvedTarget && catalog_.TopicOf(target).has_value();
  }

  // Every cross-reference's marks, by line; on a line in the order of the
  // cross-references, a later one's marks over an earlier's.
  void CollectMarks() {
    marks_.clear();
    for (const LaidOutCrossRef& crossRef : layout_.CrossRefs) {
      char sign = Leads(crossRef.Target) ? '^' : '?';
      for (const ScreenSpan& span : crossRef.Spans) {
        marks_.push_back({span.Line, span.FirstColumn, span.EndColumn, sign});
      }
    }
    std::stable_sort(marks_.begin(), marks_.end(),
                     [](const Mark& a, const Mark& b) { return a.Line < b.Line; });
  }

  // Writes the line of marks under a line that has any; returns the first
  // mark of the lines after it.
  std::size_t MarksLine(std::size_t line, std::size_t next) {
    if (next >= marks_.size() || marks_[next].Line != static_cast<int>(line)) return next;
    std::size_t at = page_.size();
    for (; next < marks_.size() && marks_[next].Line == static_cast<int>(line); ++next) {
      const Mark& mark = marks_[next];
      auto end = at + static_cast<std::size_t>(mark.EndColumn);
      if (page_.size() < end) page_.resize(end, ' ');
      std::fill(page_.begin() +
                    static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(mark.FirstColumn)),
                page_.begin() + static_cast<std::ptrdiff_t>(end), mark.Sign);
    }
    page_ += '\n';
    return next;
  }

  // What a cross-reference shows on one line of it.
  void AppendShown(std::string& shown, std::string_view text, const ScreenSpan& span) const {
    const CompactLine& line = layout_.Lines[static_cast<std::size_t>(span.Line)];
    if (line.IsPlain()) {
      AppendPlainShown(shown,
                       TextSlice(text, line.First + span.FirstColumn, line.First + span.EndColumn));
      return;
    }
    for (const ScreenCharacter& character :
         layout_.FullLines[static_cast<std::size_t>(line.Full)].Characters) {
      if (character.Column >= span.FirstColumn && character.Column < span.EndColumn) {
        AppendUtf8(shown, character.Glyph);
      }
    }
  }

  void Targets(std::string_view text) {
    if (layout_.CrossRefs.empty()) return;
    page_ += "\nCross-references:\n";
    for (const LaidOutCrossRef& crossRef : layout_.CrossRefs) {
      page_ += "  ";
      page_ += std::to_string(crossRef.Entry);
      page_ += ". ";
      for (std::size_t i = 0; i < crossRef.Spans.size(); ++i) {
        if (i > 0) page_ += ' ';
        AppendShown(page_, text, crossRef.Spans[i]);
      }
      page_ += ": ";
      std::optional<std::size_t> to = catalog_.TopicOf(crossRef.Target);
      if (Leads(crossRef.Target)) {
        page_ += catalog_.ShownTitle(*to);
        page_ += " (";
        page_ += std::to_string(crossRef.Target);
        page_ += ")\n";
      } else {
        page_ += "leads to no topic\n";
      }
    }
  }

  const TopicCatalog& catalog_;
  int width_;
  Console& out_;
  std::string page_;
  CompactLayout layout_;
  std::vector<Mark> marks_;
};

}  // namespace

help::ReadResult<bool> WriteText(help::HelpFile& file, const TopicCatalog& catalog,
                                 const ExportOptions& options, Console& out) {
  TextWriter writer(catalog, options.Width, out);
  return ForEachTopic(file, catalog,
                      [&](std::size_t topic, const TopicView& view) { writer.Topic(topic, view); });
}

}  // namespace kolt
