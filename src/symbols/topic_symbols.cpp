// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "symbols/topic_symbols.h"

#include <utility>

#include "compiler/discarding_stream.h"
#include "compiler/topic_compiler.h"
#include "compiler/topic_sink.h"
#include "helpformat/context_index.h"
#include "helpformat/help_file_writer.h"
#include "platform/file_system.h"
#include "stream/named_file_stream.h"

namespace kolt {
namespace {

// The compiler's loop with nothing written: it keeps each topic's names
// with their numbers, and an index of its own only so that a number beyond
// what an index holds is refused as kolt refuses it.
class TopicSymbolSink : public TopicSink {
 public:
  explicit TopicSymbolSink(Messages& messages) : messages_(messages) {}

  ObjectStream& TargetStream() override { return discarded_; }
  void DefineTopicName(std::string_view name, std::uint16_t contextNumber) override {
    RecordContextNumber(index_, contextNumber, 0, messages_);
    topicNames_.push_back({std::string(name), contextNumber});
  }
  // The names come last written first; the symbols go in source order.
  void StoreTopic(const CompiledTopic& topic, CrossRefHandler& values) override {
    topic.Store(discarded_, &values);
    symbols_.insert(symbols_.end(), topicNames_.rbegin(), topicNames_.rend());
    topicNames_.clear();
  }

  std::vector<TopicSymbol> TakeSymbols() { return std::move(symbols_); }

 private:
  Messages& messages_;
  DiscardingStream discarded_;
  ContextIndex index_;
  std::vector<TopicSymbol> topicNames_;
  std::vector<TopicSymbol> symbols_;
};

}  // namespace

std::vector<TopicSymbol> CollectTopicSymbols(ObjectStream& source, LineEnds lineEnds,
                                             Messages& messages) {
  TopicSymbolSink sink(messages);
  TopicCompiler compiler(source, lineEnds, messages);
  compiler.CompileTopics(sink);
  return sink.TakeSymbols();
}

// As kolt reads its source.
constexpr std::size_t kSourceBufferSize = 64 * 1024;

std::vector<TopicSymbol> ReadSymbols(const std::string& path, Messages& messages,
                                     FileSystem& fileSystem) {
  messages.SetLocation(path);
  NamedFileStream source(messages, fileSystem, path, path, ModeOpenRead, kSourceBufferSize);
  LineEnds lineEnds = ExamineSource(source, fileSystem);
  std::vector<TopicSymbol> symbols = CollectTopicSymbols(source, lineEnds, messages);
  source.Close();
  return symbols;
}

}  // namespace kolt
