// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "compiler/topic_compiler.h"

#include <utility>

namespace kolt {
namespace {

// The help file as the loop's sink.
class HelpFileSink : public TopicSink {
 public:
  explicit HelpFileSink(HelpFileWriter& writer) : writer_(writer) {}

  ObjectStream& TargetStream() override { return writer_.TargetStream(); }
  void DefineTopicName(std::string_view /*name*/, std::uint16_t contextNumber) override {
    writer_.RecordTopicPosition(contextNumber);
  }
  void StoreTopic(const CompiledTopic& topic) override { writer_.StoreTopic(topic); }

 private:
  HelpFileWriter& writer_;
};

}  // namespace

TopicCompiler::TopicCompiler(ObjectStream& source, SourceLayout layout, Messages& messages)
    : source_(source),
      messages_(messages),
      lines_(source, layout),
      headers_(messages),
      paragraphs_(lines_, messages) {
  messages_.SetLineCountSource(lines_.SourceLineCountSource());
}

TopicCompiler::~TopicCompiler() {
  // Messages outlive the compiler: they must not read a count that is gone.
  messages_.SetLineCountSource(nullptr);
}

void TopicCompiler::CompileHelpFile(std::unique_ptr<ObjectStream> output) {
  HelpFileWriter writer(messages_);
  writer.Open(std::move(output));
  HelpFileSink sink(writer);
  CompileTopics(sink);
  references_.WarnUndefinedReferences(messages_);
  writer.Finish();
}

void TopicCompiler::CompileTopics(TopicSink& sink) {
  // The handler lives only as long as this loop; leave no dangling hook.
  ScopedCrossRefHook restore(NoCrossRefHook());
  while (source_.Status() == StreamOk) CompileTopic(sink);
}

void TopicCompiler::CompileTopic(TopicSink& sink) {
  lines_.SkipEmptyLines();
  ShortString header = lines_.ReadSourceLine();
  std::optional<TopicHeaderChain> chain = headers_.ParseTopicHeader(header);

  CompiledTopic topic;
  pendingCrossRefs_.clear();
  paragraphs_.ReadTopicParagraphs(pendingCrossRefs_, [&topic](TextParagraph&& paragraph) {
    topic.AppendParagraph(std::move(paragraph));
  });

  std::int16_t count = CountPendingCrossRefs();
  topic.SetCrossRefCount(count);
  for (std::int16_t i = 1; i <= count; ++i) {
    const PendingCrossRef& mark = pendingCrossRefs_[static_cast<std::size_t>(i - 1)];
    topic.AssignCrossRef(i, CrossRefEntry{static_cast<std::uint16_t>(i), mark.Offset, mark.Length});
  }

  if (chain) ResolveTopicNames(*chain, sink);
  SetCrossRefHook(*this);
  sink.StoreTopic(topic);
  DisposePendingCrossRefs();
  lines_.SkipEmptyLines();
}

void TopicCompiler::ResolveTopicNames(const TopicHeaderChain& chain, TopicSink& sink) {
  for (const TopicHeaderEntry& entry : chain) {
    references_.ResolveReference(entry.Name, entry.Value, sink.TargetStream(), messages_);
    sink.DefineTopicName(entry.Name, entry.Value);
  }
}

void TopicCompiler::WriteCrossRefValue(ObjectStream& stream, std::uint16_t refValue) {
  const PendingCrossRef& mark = pendingCrossRefs_[static_cast<std::size_t>(refValue - 1)];
  references_.RecordReference(mark.Target, stream);
}

std::int16_t TopicCompiler::CountPendingCrossRefs() const {
  return static_cast<std::int16_t>(pendingCrossRefs_.size());
}

void TopicCompiler::DisposePendingCrossRefs() {
  pendingCrossRefs_.clear();
}

void CompileHelpFile(ObjectStream& source, SourceLayout layout,
                     std::unique_ptr<ObjectStream> output, Messages& messages) {
  TopicCompiler compiler(source, layout, messages);
  compiler.CompileHelpFile(std::move(output));
}

}  // namespace kolt
