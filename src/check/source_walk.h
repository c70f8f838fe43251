// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_SOURCE_WALK_H_
#define KOLT_CHECK_SOURCE_WALK_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/finding.h"
#include "check/source_analysis.h"
#include "check/source_scan.h"
#include "check/source_window.h"
#include "compiler/discarding_stream.h"
#include "compiler/reference_table.h"
#include "compiler/topic_compiler.h"
#include "compiler/topic_sink.h"
#include "helpformat/context_index.h"
#include "report/messages.h"
#include "source/line_ends.h"
#include "source/line_reader.h"
#include "source/source_observer.h"
#include "source/topic_header.h"
#include "stream/object_stream.h"

namespace kolt::check {

// One cross-reference mark as the walk found it: byte offsets of its "{",
// its colon (-1: none) and its "}".
struct WalkMark {
  std::int32_t Open = 0;
  std::int32_t Colon = -1;
  std::int32_t Close = 0;
  std::int32_t TargetBegin() const { return Colon >= 0 ? Colon + 1 : Open + 1; }
  std::int32_t ShownEnd() const { return Colon >= 0 ? Colon : Close; }
};

// A topic name as the walk defined it.
struct WalkName {
  std::int32_t Begin = 0;
  std::int32_t End = 0;
  std::string Name;
  std::uint16_t Value = 0;
  NameNumbering How = NameNumbering::kCounted;
  std::int32_t NumberBegin = -1;
  std::int32_t NumberEnd = -1;
};

struct WalkTopic {
  std::optional<std::int32_t> HeaderBegin;
  std::int32_t HeaderEnd = 0;
  std::vector<WalkName> Names;
  std::optional<std::int32_t> FirstTextBegin;
  std::int32_t FirstTextEnd = 0;
  std::size_t FirstMark = 0;  // index into the walk's marks
  std::size_t MarkCount = 0;
  std::int32_t End = 0;
};

// Where a walk of a run of whole topics, cut from a longer source, starts:
// the line ends that the whole source is read with, and the running number
// as the names before the run left it.
struct WalkStart {
  LineEnds Ends;
  std::uint16_t ContextCounter = 2;
};

// Follows the compiler's own loop over a source, with the compiler's
// readers, and records what it finds at its place: an observer
// of the readers, the sink of the loop and the handler of its messages.
// kolt stops at its first error; this loop records it and goes on.
class SourceWalk : private SourceObserver,
                   private TopicSink,
                   private MessageHandler,
                   private FillObserver {
 public:
  // Reads `path` of `files` as kolt reads it; `source` is the same file,
  // for looking back and ahead of the line being read, which is handed the
  // bytes that kolt's reader reads, and so is `scanner` if there is one.
  SourceWalk(FileSystem& files, const std::string& path, SourceWindow& source,
             const std::optional<WalkStart>& start = std::nullopt,
             SourceScanner* scanner = nullptr);
  ~SourceWalk() override;
  SourceWalk(const SourceWalk&) = delete;
  SourceWalk& operator=(const SourceWalk&) = delete;

  void Run();
  // Whether kolt's reader read the whole source, and else the system's
  // reason that it could not.
  Status ReadStatus() const;

  const std::vector<WalkTopic>& Topics() const { return topics_; }
  const std::vector<WalkMark>& Marks() const { return marks_; }
  // The target of the mark at this index of Marks(), as it stands in the
  // source (held by the walk, which read it where kolt's reader read it).
  std::string_view Target(std::size_t mark) const {
    std::size_t begin = mark == 0 ? 0 : targetEnds_[mark - 1];
    return std::string_view(targetText_).substr(begin, targetEnds_[mark] - begin);
  }
  Findings& Found() { return findings_; }
  ReferenceTable& References() { return compiler_->References(); }
  // kolt's count of lines at the end, when it gets there (no error).
  std::optional<std::int32_t> FinalCompilerLine() const;
  // kolt's count of lines read so far, error or not.
  std::int16_t CompilerLineCount() const { return Lines().SourceLineCount(); }
  bool SawError() const { return sawError_; }
  LineEnds LineEndsFound() const { return lineEnds_; }
  // Reader lines that the 253-byte limit cut: where each begins.
  const std::vector<std::int32_t>& CutLines() const { return cutLines_; }
  // The last line of the source, when kolt drops it: its start.
  std::optional<std::int32_t> DroppedLastLine() const { return droppedLastLine_; }
  bool DroppedLastLineIsHeader() const { return droppedIsHeader_; }
  // Text lines that look like header lines: where each begins.
  const std::vector<std::int32_t>& HeaderLikeLines() const { return headerLikeLines_; }
  std::optional<std::int32_t> LostFirstLine() const { return lostFirstLine_; }
  // Where the name (in any letter case) was first defined; none: nowhere.
  const WalkName* Definition(std::string_view name) const;

 private:
  // The readers, as SourceObserver.
  void LineRead(std::int32_t start, std::string_view line) override;
  void LineTaken() override;
  void ParagraphStarted() override;
  void MarkCut(const MarkPlace& place) override;
  void Failing(FailureCause cause, std::size_t index) override;

  // The loop, as TopicSink.
  ObjectStream& TargetStream() override { return discarded_; }
  void TopicStarted() override;
  void HeaderRead(std::string_view line, const std::optional<TopicHeaderChain>& chain,
                  bool failed) override;
  void TextFailed() override;
  void DefineTopicName(std::string_view name, std::uint16_t contextNumber) override;
  void NameFailed(std::size_t chainIndex) override;
  void StoreTopic(const CompiledTopic& topic, CrossRefHandler& values) override;
  void TopicEnded() override;

  // kolt's messages, as MessageHandler: the error that ends a step.
  void Deliver(const MessageRecord& record) override;

  // The bytes kolt's reader reads, as FillObserver.
  void Filled(std::int32_t position, std::span<const std::byte> bytes) override;

  // The name of the current topic at this index of its header's chain.
  const WalkName& ChainName(std::size_t chainIndex) const;
  void Redefined(const WalkName& name);
  void CheckNumber(const WalkName& name, std::size_t topicNumber);
  void Warn(std::int32_t begin, std::int32_t end, std::string_view id, std::string text);
  void FindLastLineDropped();
  // A line of the longest length: the reader cut it unless its end follows.
  [[gnu::noinline]] void NoteLongLine(std::int32_t start);
  const LineReader& Lines() const { return compiler_->Lines(); }

  // kolt's error just reported through messages_, placed at [begin, end).
  Finding& KoltError(std::int32_t begin, std::int32_t end);

  FileSystem& files_;
  SourceWindow& source_;
  SourceScanner* scanner_;
  ObjectStream stream_;
  // kolt's error last reported through messages_.
  struct KoltMessage {
    MessageKind Kind = MessageKind::kInternalError;
    std::string Text;
    std::int16_t LineCount = 0;
  };
  KoltMessage error_;
  Messages messages_;
  LineEnds lineEnds_;
  std::optional<TopicCompiler> compiler_;
  DiscardingStream discarded_;
  ContextIndex index_;
  bool indexFull_ = false;

  std::vector<WalkTopic> topics_;
  std::vector<WalkMark> marks_;
  // The marks' targets one after the other, and where each ends.
  std::string targetText_;
  std::vector<std::uint32_t> targetEnds_;  // the source is below 2^31 bytes
  Findings findings_;
  bool sawError_ = false;

  // What the observer calls leave for the walk.
  std::int32_t lineLength_ = 0;  // of the line at Lines().LineStart()
  char lineFront_ = '\0';        // its first byte as the reader handed it out
  bool lineLooksLikeHeader_ = false;
  std::int32_t lastTaken_ = -1;  // start of the last line taken as header or text
  std::int32_t paragraphStart_ = 0;
  std::optional<std::int32_t> failingAt_;
  std::size_t failingMarks_ = 0;  // marks_ size when the paragraphs began
  // The topic being read, and the index in its chain of the next name.
  std::optional<WalkTopic> topic_;
  std::size_t nextName_ = 0;
  std::vector<std::int32_t> cutLines_;
  std::vector<std::int32_t> headerLikeLines_;
  std::optional<std::int32_t> droppedLastLine_;
  bool droppedIsHeader_ = false;
  std::optional<std::int32_t> lostFirstLine_;
  // A name of a topic, by the topic's index in topics_ (the topic being
  // read when it is topics_.size()) and the name's in the topic's names.
  struct NameRef {
    std::uint32_t Topic = kNoTopic;
    std::uint32_t Index = 0;
  };
  static constexpr std::uint32_t kNoTopic = 0xFFFFFFFF;
  const WalkName& NameAt(NameRef ref) const;
  // Each context number: the name that last had it (the topic that first had
  // it, until another topic has it too).
  std::vector<NameRef> numbers_;
  // Upper-cased name -> where it was first defined.
  std::unordered_map<std::string, NameRef, FoldedNameHash, FoldedNameEqual> definitions_;
};

// The standard name whose fixed number this is, if any.
std::optional<std::string_view> PredefinedNameOf(std::uint16_t value);
// The warning for a name numbered as a standard name is, and the one for a
// name whose number `other`, of an earlier topic, already has.
Finding PredefinedNumberWarning(const WalkName& name, std::string_view standard);
Finding DuplicateNumberWarning(const WalkName& name, const WalkName& other);

// A line whose first character after blanks is "." and whose next word is
// TOPIC or one slip away from it: it reads as a header to people, though
// kolt reads it as text where it does not start in the first column.
bool LooksLikeHeaderLine(std::string_view line);

}  // namespace kolt::check

#endif  // KOLT_CHECK_SOURCE_WALK_H_
