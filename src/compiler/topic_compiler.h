// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMPILER_TOPIC_COMPILER_H_
#define KOLT_COMPILER_TOPIC_COMPILER_H_

#include <cstdint>
#include <memory>

#include "compiler/reference_table.h"
#include "compiler/topic_sink.h"
#include "helpformat/compiled_topic.h"
#include "helpformat/cross_ref_handler.h"
#include "helpformat/help_file_writer.h"
#include "report/messages.h"
#include "source/line_reader.h"
#include "source/paragraph_reader.h"
#include "source/source_observer.h"
#include "source/topic_header.h"
#include "stream/object_stream.h"

namespace kolt {

// Compiles a whole help source into a help file in one pass: each topic is
// read, its names defined (patching earlier placeholders) and indexed, and
// the topic stored at once. Returns when the help file is finished and
// closed; every error ends the run inside the part that finds it.
void CompileHelpFile(ObjectStream& source, LineEnds lineEnds, std::unique_ptr<ObjectStream> output,
                     Messages& messages);

// What the loop does after an error's message.
enum class ErrorRecovery {
  // The error ends the run (kolt, kolt-symbols).
  kStopAtFirstError,
  // The loop tells its sink and goes on: a failed header leaves its topic
  // without names, failed text resumes at the next header line, a name that
  // cannot be defined is passed over (the checker, which reports them all).
  kResumeAtNextHeader,
};

// The state of one compilation: what the source reader, the reference table
// and the sink share while topics are compiled one after another.
class TopicCompiler : private CrossRefHandler {
 public:
  // The observer (none: nobody) is told what the line and paragraph readers
  // find and where.
  TopicCompiler(ObjectStream& source, LineEnds lineEnds, Messages& messages,
                ErrorRecovery recovery = ErrorRecovery::kStopAtFirstError,
                SourceObserver* observer = nullptr);
  ~TopicCompiler() override;

  TopicCompiler(const TopicCompiler&) = delete;
  TopicCompiler& operator=(const TopicCompiler&) = delete;

  // The topics into a help file, which is finished and closed at the end,
  // after a warning for each name referenced and never defined.
  void CompileHelpFile(std::unique_ptr<ObjectStream> output);
  // The loop alone: every topic of the source into the sink.
  void CompileTopics(TopicSink& sink);

  // For a sink that points into the source: the line reader's place and
  // count, the header parser's places, and the names met so far.
  const LineReader& Lines() const { return lines_; }
  const TopicHeaderParser& Headers() const { return headers_; }
  ReferenceTable& References() { return references_; }
  // For a source that is a run of whole topics taken from a longer one:
  // the running number as the names before the run left it.
  void ContinueCountingFrom(std::uint16_t counter) { headers_.SetContextCounter(counter); }

 private:
  void CompileTopic(TopicSink& sink);
  const std::optional<TopicHeaderChain>& ReadHeader(TopicSink& sink);
  void ReadText(CompiledTopic& topic, TopicSink& sink);
  void ResolveTopicNames(const TopicHeaderChain& chain, TopicSink& sink);
  void SkipToNextHeader();
  // Runs the step; under kResumeAtNextHeader an error that ends it is
  // passed: false then, after its message.
  template <typename Step>
  bool Recovered(Step&& step);
  void WriteCrossRefValue(ObjectStream& stream, std::uint16_t refValue) override;
  std::int16_t CountPendingCrossRefs() const;
  void DisposePendingCrossRefs();

  ObjectStream& source_;
  Messages& messages_;
  ErrorRecovery recovery_;
  LineReader lines_;
  TopicHeaderParser headers_;
  ParagraphReader paragraphs_;
  ReferenceTable references_;
  // The marks of the topic being compiled, in text order; the handler that
  // stores each cross-reference's value finds its target here.
  PendingCrossRefList pendingCrossRefs_;
  // The topic being compiled: one for the whole run, cleared for each, so
  // that its paragraphs' memory serves the next.
  CompiledTopic topic_;
  // The names of the topic's header, kept for the same reason.
  std::optional<TopicHeaderChain> chain_;
};

}  // namespace kolt

#endif  // KOLT_COMPILER_TOPIC_COMPILER_H_
