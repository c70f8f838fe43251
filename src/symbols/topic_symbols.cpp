#include "symbols/topic_symbols.h"

#include <optional>

#include "compiler/reference_table.h"
#include "helpformat/context_index.h"
#include "helpformat/help_file_writer.h"
#include "source/cross_ref_marks.h"
#include "source/line_reader.h"
#include "source/paragraph_reader.h"
#include "source/topic_header.h"

namespace kolt {
namespace {

// Walks the source with the compiler's own readers, topic by topic, in the
// order of the compiler's loop: header, paragraphs, names defined and
// indexed, cross-references noted. Nothing is written; only what decides the
// names, their numbers and the errors is kept.
class TopicSymbolReader {
 public:
  TopicSymbolReader(ObjectStream& source, SourceLayout layout, Messages& messages)
      : source_(source),
        messages_(messages),
        lines_(source, layout),
        headers_(messages),
        paragraphs_(lines_, messages) {
    messages_.SetLineCountSource(lines_.SourceLineCountSource());
  }
  ~TopicSymbolReader() { messages_.SetLineCountSource(nullptr); }
  TopicSymbolReader(const TopicSymbolReader&) = delete;
  TopicSymbolReader& operator=(const TopicSymbolReader&) = delete;

  std::vector<TopicSymbol> ReadAllTopics() {
    while (source_.Status() == StreamOk) ReadTopic();
    return std::move(symbols_);
  }

 private:
  void ReadTopic() {
    lines_.SkipEmptyLines();
    ShortString header = lines_.ReadSourceLine();
    std::optional<TopicHeaderChain> chain = headers_.ParseTopicHeader(header);
    PendingCrossRefList pending = SkipTopicText();
    if (chain) DefineNames(*chain);
    // The compiler enters each target in the reference table as it stores
    // the topic; the first spelling entered is what a redefinition shows.
    for (const PendingCrossRef& mark : pending) references_.FindOrAddReference(mark.Target);
    lines_.SkipEmptyLines();
  }

  PendingCrossRefList SkipTopicText() {
    PendingCrossRefList pending;
    paragraphs_.ReadTopicParagraphs(pending, [](TextParagraph&&) {});
    return pending;
  }

  // In chain order, as the compiler defines them: the last name written first.
  void DefineNames(const TopicHeaderChain& chain) {
    for (const TopicHeaderEntry& entry : chain) {
      references_.DefineReference(entry.Name, entry.Value, messages_);
      RecordContextNumber(index_, entry.Value, 0, messages_);
    }
    for (auto entry = chain.rbegin(); entry != chain.rend(); ++entry) {
      symbols_.push_back({entry->Name, entry->Value});
    }
  }

  ObjectStream& source_;
  Messages& messages_;
  LineReader lines_;
  TopicHeaderParser headers_;
  ParagraphReader paragraphs_;
  ReferenceTable references_;
  ContextIndex index_;
  std::vector<TopicSymbol> symbols_;
};

}  // namespace

std::vector<TopicSymbol> CollectTopicSymbols(ObjectStream& source, SourceLayout layout,
                                             Messages& messages) {
  TopicSymbolReader reader(source, layout, messages);
  return reader.ReadAllTopics();
}

}  // namespace kolt
