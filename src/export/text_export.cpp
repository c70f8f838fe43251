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

std::string NumbersLine(const CatalogEntry& entry) {
  if (entry.ContextNumbers.empty()) return "No context number";
  std::string line = entry.ContextNumbers.size() == 1 ? "Context number " : "Context numbers ";
  for (std::size_t i = 0; i < entry.ContextNumbers.size(); ++i) {
    if (i > 0) line += ", ";
    line += std::to_string(entry.ContextNumbers[i]);
  }
  return line;
}

std::string TrimmedEnd(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

class TextWriter {
 public:
  TextWriter(const TopicCatalog& catalog, int width, std::ostream& out)
      : catalog_(catalog), width_(width), out_(out) {}

  void Topic(std::size_t topic, const TopicView& read) {
    const CatalogEntry& entry = catalog_.Entries()[topic];
    out_ << std::string(static_cast<std::size_t>(width_), '-') << "\n"
         << NumbersLine(entry) << "\n\n";
    TopicLayout layout = LayoutTopic(read, width_);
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
      out_ << TrimmedEnd(layout.Lines[line].Text()) << "\n";
      if (!marks[line].empty()) out_ << marks[line] << "\n";
    }
    Targets(layout);
    out_ << "\n";
  }

 private:
  bool Leads(std::uint16_t target) const {
    return target != help::kUnresolvedTarget && catalog_.TopicOf(target).has_value();
  }

  void Targets(const TopicLayout& layout) {
    if (layout.CrossRefs.empty()) return;
    out_ << "\nCross-references:\n";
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
      out_ << "  " << crossRef.Entry << ". " << shown << ": ";
      std::optional<std::size_t> to = catalog_.TopicOf(crossRef.Target);
      if (Leads(crossRef.Target)) {
        out_ << catalog_.ShownTitle(*to) << " (" << crossRef.Target << ")\n";
      } else {
        out_ << "leads to no topic\n";
      }
    }
  }

  const TopicCatalog& catalog_;
  int width_;
  std::ostream& out_;
};

}  // namespace

help::Result<bool> WriteText(help::HelpFile& file, const TopicCatalog& catalog,
                             const ExportOptions& options, std::ostream& out) {
  TextWriter writer(catalog, options.Width, out);
  TopicRecord record;
  for (std::size_t topic = 0; topic < catalog.Entries().size(); ++topic) {
    help::Result<TopicView> read = file.ReadTopicAt(catalog.Entries()[topic].Position, record);
    if (!read) return read.Error();
    writer.Topic(topic, read.Value());
  }
  return true;
}

}  // namespace kolt
