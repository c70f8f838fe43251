// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "po/source_paragraphs.h"

#include <optional>
#include <utility>

#include "compiler/discarding_stream.h"
#include "compiler/topic_compiler.h"
#include "compiler/topic_sink.h"
#include "helpformat/compiled_topic.h"
#include "helpformat/context_index.h"
#include "helpformat/help_file_writer.h"
#include "platform/memory_file_system.h"
#include "report/message_record.h"
#include "report/messages.h"
#include "source/line_ends.h"
#include "source/source_observer.h"
#include "stream/named_file_stream.h"

namespace kolt {
namespace {

// Finds the paragraphs of a source by compiling it and watching, so that the compiler itself
// decides what a paragraph is. ReadSourceParagraphs puts the source in a memory file system and
// runs TopicCompiler with a ParagraphCollector as both observer and topic sink; the compiled
// topics are discarded. LineRead notes each line, and ParagraphStarted and LineTaken refer to the
// line noted last, so they must follow it. StoreTopic then names the paragraphs gathered since the
// topic before. An error arrives as FatalExit, and its text comes from FirstError.
constexpr std::size_t kSourceBufferSize = 64 * 1024;
constexpr std::string_view kTranslatorComment = ";.";

// Keeps the first error; warnings (names never defined) are the
// compiler's business, not the translator's.
class FirstError : public MessageHandler {
 public:
  void Deliver(const MessageRecord& record) override {
    if (record.Severity != MessageSeverity::kError || error_) return;
    // The text is built into a string of its own, because the record's views end with this call.
    error_ = ErrorLine{MessageText(record), record.LineCount};
  }
  struct ErrorLine {
    std::string Text;
    int Line = 0;
  };
  const std::optional<ErrorLine>& error() const { return error_; }

 private:
  std::optional<ErrorLine> error_;
};

// Watches the compiler's loop: every line it reads and which of them it
// takes into paragraphs, and at the end of each topic its first name.
class ParagraphCollector : public SourceObserver, public TopicSink {
 public:
  ParagraphCollector(std::string_view source, Messages& messages)
      : source_(source), messages_(messages) {}

  void LineRead(std::int32_t start, std::string_view read) override {
    std::size_t length = read.size();
    last_ = SourceLineSpan{static_cast<std::size_t>(start), length, ++lineNumber_};
    // Only the length of read is used. The bytes come from source_, so start must be an offset
    // into the very source the collector was given.
    std::string_view line = source_.substr(last_.Start, last_.Length);
    // Comments wait in comments_ for the next paragraph. A line that begins with "." drops them;
    // an empty line or a plain ";" line does not.
    if (line.starts_with(kTranslatorComment)) {
      std::string_view text = line.substr(kTranslatorComment.size());
      while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      comments_.emplace_back(text);
    } else if (!line.empty() && line.front() != ';') {
      // Only the comments right before a paragraph are its own.
      if (line.front() == '.') comments_.clear();
    }
  }
  void ParagraphStarted() override {
    SourceParagraph paragraph;
    // The paragraph's first line decides for all its lines: a leading blank makes it unwrapped.
    paragraph.Wrapped = source_[last_.Start] != ' ';
    // Counts the topics stored so far, which is the 0-based index of the one being read.
    paragraph.Topic = result_.TopicCount;
    paragraph.Comments = std::move(comments_);
    // A moved-from vector has no promised content, so it is emptied before the next comments are
    // added.
    comments_.clear();
    result_.Paragraphs.push_back(std::move(paragraph));
  }
  void LineTaken() override {
    SourceParagraph& paragraph = result_.Paragraphs.back();
    std::string_view line = source_.substr(last_.Start, last_.Length);
    // Tests Lines, not Text, so that an empty first line still gets its separator. Wrapped lines
    // "ab" and "cd" give "ab cd".
    if (!paragraph.Lines.empty()) paragraph.Text += paragraph.Wrapped ? ' ' : '\n';
    paragraph.Text += line;
    paragraph.Lines.push_back(last_);
  }

  ObjectStream& TargetStream() override { return discarded_; }
  void DefineTopicName(std::string_view name, std::uint16_t contextNumber) override {
    RecordContextNumber(index_, contextNumber, 0, messages_);
    firstName_ = std::string(name);  // the names come last written first
  }
  void StoreTopic(const CompiledTopic& topic, CrossRefHandler& values) override {
    topic.Store(discarded_, &values);
    // If the topics before had three paragraphs in all, firstOfTopic_ is 3 and the loop names
    // those from index 3 on.
    for (std::size_t i = firstOfTopic_; i < result_.Paragraphs.size(); ++i) {
      result_.Paragraphs[i].Context = firstName_;
    }
    firstOfTopic_ = result_.Paragraphs.size();
    // Without this, a topic that defines no name would take over the name of the one before.
    firstName_.clear();
    ++result_.TopicCount;
  }

  SourceParagraphs Take() { return std::move(result_); }

 private:
  std::string_view source_;
  Messages& messages_;
  DiscardingStream discarded_;
  ContextIndex index_;
  SourceLineSpan last_;
  int lineNumber_ = 0;
  std::vector<std::string> comments_;
  std::string firstName_;
  std::size_t firstOfTopic_ = 0;
  SourceParagraphs result_;
};

}  // namespace

Result<SourceParagraphs> ReadSourceParagraphs(std::string_view source, std::string_view name) {
  MemoryFileSystem files;
  const std::string path(name);
  files.Put(path, source);
  // Stands outside the try block because the handler reads it after the stream and the compiler
  // are gone.
  FirstError error;
  Messages messages(error);
  ParagraphCollector collector(source, messages);
  try {
    NamedFileStream stream(messages, files, name, path, ModeOpenRead, kSourceBufferSize);
    LineEnds lineEnds = ExamineSource(stream, files);
    TopicCompiler compiler(stream, lineEnds, messages, ErrorRecovery::kStopAtFirstError,
                           &collector);
    compiler.CompileTopics(collector);
    SourceParagraphs paragraphs = collector.Take();
    if (lineEnds.LineFeedEndsLines) paragraphs.LineEnd = "\n";
    return paragraphs;
  } catch (const FatalExit&) {
    // A FatalExit with no error recorded gets the general text. Other exceptions pass through to
    // the caller.
    const auto& failure = error.error();
    std::string text = failure ? path + ":" + std::to_string(failure->Line) + ": " + failure->Text
                               : path + ": kolt cannot compile it";
    return Status{StatusCode::kRefused, text, 0};
  }
}

}  // namespace kolt
