// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <string>
#include <vector>

#include "common/text_encoding.h"
#include "export/document_export.h"
#include "export/export_topic.h"
#include "layout/topic_layout.h"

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
    LaidOutTopic layout = LayoutTopic(read, width_);
    std::vector<std::string> marks(layout.Lines.size());
    for (const LaidOutCrossRef& crossRef : layout.CrossRefs) {
      char mark = Leads(crossRef.Target) ? '^' : '?';
      for (const ScreenSpan& span : crossRef.Spans) {
        std::string& line = marks[static_cast<std::size_t>(span.Line)];
        if (line.size() < static_cast<std::size_t>(span.EndColumn)) {
          line.resize(static_cast<std::size_t>(span.EndColumn), ' ');
        }
        for (int column = span.FirstColumn; column < span.EndColumn; ++column) {
          line[static_cast<std::size_t>(column)] = mark;
        }
      }
    }
    for (std::size_t line = 0; line < layout.Lines.size(); ++line) {
      AppendTrimmed(page_, layout.Lines[line]);
      page_ += '\n';
      if (!marks[line].empty()) {
        page_ += marks[line];
        page_ += '\n';
      }
    }
    Targets(layout);
    page_ += '\n';
    out_.Write(page_);
  }

 private:
  bool Leads(std::uint16_t target) const {
    return target != help::kUnresolvedTarget && catalog_.TopicOf(target).has_value();
  }

  void Targets(const LaidOutTopic& layout) {
    if (layout.CrossRefs.empty()) return;
    page_ += "\nCross-references:\n";
    for (const LaidOutCrossRef& crossRef : layout.CrossRefs) {
      std::string shown;
      for (const ScreenSpan& span : crossRef.Spans) {
        const ScreenLine& line = layout.Lines[static_cast<std::size_t>(span.Line)];
        if (!shown.empty()) shown += ' ';
        for (const ScreenCharacter& character : line.Characters) {
          if (character.Column >= span.FirstColumn && character.Column < span.EndColumn) {
            AppendUtf8(shown, character.Glyph);
          }
        }
      }
      page_ += "  ";
      page_ += std::to_string(crossRef.Entry);
      page_ += ". ";
      page_ += shown;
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
};

}  // namespace

help::ReadResult<bool> WriteText(help::HelpFile& file, const TopicCatalog& catalog,
                                 const ExportOptions& options, Console& out) {
  TextWriter writer(catalog, options.Width, out);
  TopicRecord record;
  for (std::size_t topic = 0; topic < catalog.Entries().size(); ++topic) {
    help::ReadResult<TopicView> read = file.ReadTopicAt(catalog.Entries()[topic].Position, record);
    if (!read) return read.Error();
    writer.Topic(topic, read.Value());
  }
  return true;
}

}  // namespace kolt
