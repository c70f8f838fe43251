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
  void StoreTopic(const CompiledTopic& topic, CrossRefHandler& values) override {
    writer_.StoreTopic(topic, &values);
  }

 private:
  HelpFileWriter& writer_;
};

}  // namespace

TopicCompiler::TopicCompiler(ObjectStream& source, LineEnds lineEnds, Messages& messages,
                             ErrorRecovery recovery, SourceObserver* observer)
    : source_(source),
      messages_(messages),
      recovery_(recovery),
      lines_(source, lineEnds),
      headers_(messages),
      paragraphs_(lines_, messages) {
  lines_.SetObserver(observer);
  paragraphs_.SetObserver(observer);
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
  while (source_.Status() == StreamOk) CompileTopic(sink);
}

// The one place where an error does not end the run: a compilation that
// reports every error goes on after each, at the step the loop names.
template <typename Step>
bool TopicCompiler::Recovered(Step&& step) {
  if (recovery_ == ErrorRecovery::kStopAtFirstError) {
    step();
    return true;
  }
  try {
    step();
    return true;
  } catch (const FatalExit&) {
    return false;
  }
}

void TopicCompiler::CompileTopic(TopicSink& sink) {
  sink.TopicStarted();
  lines_.SkipEmptyLines();
  const std::optional<TopicHeaderChain>& chain = ReadHeader(sink);

  CompiledTopic& topic = topic_;
  topic.Clear();
  pendingCrossRefs_.clear();
  ReadText(topic, sink);

  std::int16_t count = CountPendingCrossRefs();
  topic.SetCrossRefCount(count);
  for (std::int16_t i = 1; i <= count; ++i) {
    const PendingCrossRef mark = pendingCrossRefs_[static_cast<std::size_t>(i - 1)];
    topic.AssignCrossRef(i, CrossRefEntry{static_cast<std::uint16_t>(i), mark.Offset, mark.Length});
  }

  if (chain) ResolveTopicNames(*chain, sink);
  sink.StoreTopic(topic, *this);
  DisposePendingCrossRefs();
  lines_.SkipEmptyLines();
  sink.TopicEnded();
}

const std::optional<TopicHeaderChain>& TopicCompiler::ReadHeader(TopicSink& sink) {
  // Once the source has ended, every line reads as the end marker, which
  // is no header.
  bool ended = source_.Status() != StreamOk;
  // Parsed where it stands: nothing reads the source until the sink has had it.
  std::string_view header = lines_.NextSourceLine();
  bool parsed = Recovered([&] { headers_.ParseTopicHeader(header, chain_); });
  if (!parsed) chain_.reset();
  if (!ended) sink.HeaderRead(header, chain_, !parsed);
  return chain_;
}

void TopicCompiler::ReadText(CompiledTopic& topic, TopicSink& sink) {
  bool read = Recovered([&] { paragraphs_.ReadTopicParagraphs(pendingCrossRefs_, topic); });
  if (read) return;
  sink.TextFailed();
  SkipToNextHeader();
}

// What the paragraph reader would have read of the failed topic: every line
// up to the next one that starts with "." or the end of the source.
void TopicCompiler::SkipToNextHeader() {
  for (;;) {
    std::string_view line = lines_.NextSourceLine();
    bool end = source_.Status() != StreamOk && line == EndMarker;
    if (end || (!line.empty() && line.front() == '.')) {
      lines_.PushBackLine(line);
      return;
    }
  }
}

void TopicCompiler::ResolveTopicNames(const TopicHeaderChain& chain, TopicSink& sink) {
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const TopicHeaderEntry& entry = chain[i];
    bool defined = Recovered([&] {
      references_.ResolveReference(entry.Name, entry.Value, sink.TargetStream(), messages_);
      sink.DefineTopicName(entry.Name, entry.Value);
    });
    if (!defined) sink.NameFailed(i);
  }
}

void TopicCompiler::WriteCrossRefValue(ObjectStream& stream, std::uint16_t refValue) {
  const PendingCrossRef mark = pendingCrossRefs_[static_cast<std::size_t>(refValue - 1)];
  references_.RecordReference(mark.Target, stream);
}

std::int16_t TopicCompiler::CountPendingCrossRefs() const {
  return static_cast<std::int16_t>(pendingCrossRefs_.size());
}

void TopicCompiler::DisposePendingCrossRefs() {
  pendingCrossRefs_.clear();
}

void CompileHelpFile(ObjectStream& source, LineEnds lineEnds, std::unique_ptr<ObjectStream> output,
                     Messages& messages) {
  TopicCompiler compiler(source, lineEnds, messages);
  compiler.CompileHelpFile(std::move(output));
}

}  // namespace kolt
