// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/source_walk.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "common/short_string.h"
#include "helpformat/help_file_writer.h"
#include "source/predefined_contexts.h"
#include "source/source_file.h"

namespace kolt::check {
namespace {

// Runs the compiler over a source and records, as byte offsets, the topics, names, marks and
// errors it meets, along with warnings about context numbers. Run starts the loop, which calls
// back into the walk for each line, mark and topic step. An error comes first through Deliver,
// which keeps its text in error_; the callback of the failed step then gives it a place through
// KoltError. The topic being read lives in topic_ until TopicEnded moves it to topics_, and
// NameRef finds its names by index before and after that move.
constexpr std::size_t kReadBufferSize = 64 * 1024;
constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

std::int32_t Offset(std::size_t value) {
  return static_cast<std::int32_t>(value);
}

// Whether the word, upper-cased, is TOPIC or one slip away from it: a letter
// changed, added or left out.
bool LooksLikeTopicKeyword(std::string_view word) {
  std::string upper = UpperCaseAsciiString(word);
  constexpr std::string_view kKeyword = "TOPIC";
  if (upper == kKeyword) return true;
  // Only four to six letters can be one slip away from the five of TOPIC.
  if (upper.size() + 1 < kKeyword.size() || upper.size() > kKeyword.size() + 1) return false;
  // Past the common prefix, one slip must account for all the rest. TOPC shares three letters,
  // leaving "C" against "IC", equal once the "I" is skipped; TOPICS leaves "S" against nothing.
  // Two swapped letters, as in TOPCI, are two changes and fail.
  std::size_t prefix = 0;
  while (prefix < upper.size() && prefix < kKeyword.size() && upper[prefix] == kKeyword[prefix]) {
    ++prefix;
  }
  std::string_view rest(upper);
  rest.remove_prefix(prefix);
  std::string_view keywordRest = kKeyword.substr(prefix);
  if (upper.size() == kKeyword.size()) return rest.substr(1) == keywordRest.substr(1);
  if (upper.size() > kKeyword.size()) return rest.substr(1) == keywordRest;
  return rest == keywordRest.substr(1);
}

// The identifier of each of kolt's errors that a source can cause.
std::string_view KoltErrorId(MessageKind kind) {
  switch (kind) {
    case MessageKind::kTopicExpected:
      return "topic-expected";
    case MessageKind::kExpectedTopicDefinition:
      return "expected-topic-definition";
    case MessageKind::kExpectedNumeric:
      return "expected-numeric";
    case MessageKind::kTopicTooLarge:
      return "topic-too-large";
    case MessageKind::kUnterminatedReference:
      return "unterminated-reference";
    case MessageKind::kRedefinition:
      return "redefinition";
    case MessageKind::kTooManyTopics:
      return "too-many-topics";
    default:
      return "kolt-error";
  }
}

std::string Quoted(std::string_view text) {
  return Concat({"\"", text, "\""});
}

// The value of a run of decimal digits, saturated far above 65535.
std::int64_t DigitsValue(std::string_view digits) {
  std::int64_t value = 0;
  // The cap is applied at every digit, so the product never passes ten times 2^40 and cannot
  // overflow, however long the run. Expects digits only.
  for (char c : digits) value = std::min<std::int64_t>(value * 10 + (c - '0'), 1LL << 40);
  return value;
}

}  // namespace

std::optional<std::string_view> PredefinedNameOf(std::uint16_t value) {
  for (const PredefinedContext& entry : PredefinedContexts) {
    if (entry.Value == value) return entry.Name;
  }
  return std::nullopt;
}

Finding PredefinedNumberWarning(const WalkName& name, std::string_view standard) {
  return Warning(name.Begin, name.End, "predefined-number",
                 Concat({Quoted(name.Name), " has context number ", std::to_string(name.Value),
                         ", the number of the standard name ", Quoted(standard)}));
}

Finding DuplicateNumberWarning(const WalkName& name, const WalkName& other) {
  std::string number = std::to_string(name.Value);
  Finding finding = Warning(
      name.Begin, name.End, "duplicate-number",
      Concat({Quoted(name.Name), " has context number ", number, ", as ", Quoted(other.Name),
              " has: the help file's index keeps only the later topic for it"}));
  finding.Notes.push_back(
      {other.Begin, other.End, Concat({Quoted(other.Name), " has number ", number, " here"})});
  return finding;
}

SourceWalk::SourceWalk(FileSystem& files, const std::string& path, SourceWindow& source,
                       const std::optional<WalkStart>& start, SourceScanner* scanner)
    : files_(files),
      source_(source),
      scanner_(scanner),
      stream_(files),
      messages_(static_cast<MessageHandler&>(*this)),
      numbers_(std::size_t{0xFFFF} + 1) {
  stream_.Initialise(path, ModeOpenRead, kReadBufferSize);
  // Attached before ExamineSource, so that whatever it reads from the stream also reaches Filled.
  stream_.ObserveFills(this);
  lineEnds_ = ExamineSource(stream_, files_);
  // A run cut from a longer source keeps the line ends of the whole, even if the run alone would
  // suggest others. The compiler is given them when it is built, so this must come first.
  if (start) lineEnds_ = start->Ends;
  compiler_.emplace(stream_, lineEnds_, messages_, ErrorRecovery::kResumeAtNextHeader,
                    static_cast<SourceObserver*>(this));
  if (start) compiler_->ContinueCountingFrom(start->ContextCounter);
}

// The stream's buffer goes with the walk.
SourceWalk::~SourceWalk() {
  source_.StopBorrowing();
}

void SourceWalk::Run() {
  compiler_->CompileTopics(*this);
  // Compares the last line read with the last one taken, which are final only once the loop is
  // over.
  FindLastLineDropped();
}

Status SourceWalk::ReadStatus() const {
  // The end of the source also reads as an error, with no system code.
  if (stream_.Status() == StreamOk || stream_.ErrorDetail() == 0) return OkStatus();
  return SystemStatus(
      stream_.Status() == StreamInitError ? StatusCode::kCannotOpen : StatusCode::kCannotRead,
      stream_.ErrorDetail());
}

const WalkName& SourceWalk::NameAt(NameRef ref) const {
  // An index not yet in topics_ means the topic being read, so topic_ must hold one then. The
  // reference stays right after TopicEnded, which appends that topic at the same index.
  const WalkTopic& topic = ref.Topic < topics_.size() ? topics_[ref.Topic] : *topic_;
  return topic.Names[ref.Index];
}

const WalkName* SourceWalk::Definition(std::string_view name) const {
  auto found = definitions_.find(name);
  return found == definitions_.end() ? nullptr : &NameAt(found->second);
}

std::optional<std::int32_t> SourceWalk::FinalCompilerLine() const {
  // kolt stops at its first error, while this loop reads on, so the count reached after one is not
  // kolt's.
  if (sawError_) return std::nullopt;
  return Lines().SourceLineCount();
}

void SourceWalk::LineRead(std::int32_t start, std::string_view line) {
  // These fields describe the latest line only. LineTaken, ParagraphStarted, TextFailed and
  // FindLastLineDropped use them before the next call overwrites them.
  lineLength_ = Offset(line.size());
  // What the walk asks of the line later, taken now instead of a copy of it:
  // only a line that starts with a blank or "." can look like a header.
  lineFront_ = line.empty() ? '\0' : line.front();
  // The blanks tested here must be those that LooksLikeHeaderLine skips: one added only there
  // would never get past this test.
  lineLooksLikeHeader_ =
      (lineFront_ == '.' || lineFront_ == ' ' || lineFront_ == '\t' || lineFront_ == '\b') &&
      LooksLikeHeaderLine(line);
  if (line.size() == kLongestSourceLine) NoteLongLine(start);
}

// Kept out of LineRead, which every line passes through.
void SourceWalk::NoteLongLine(std::int32_t start) {
  // A line of full length may be whole or cut, and the byte after it decides. For a line at 1000
  // with the limit of 253, that is byte 1253: a line end there, or the end of the source, means
  // that nothing was cut.
  auto next = static_cast<std::size_t>(start) + kLongestSourceLine;
  char terminator = lineEnds_.LineFeedEndsLines ? kLineFeed : kCarriageReturn;
  if (next < source_.Size() && source_.At(next) != terminator) cutLines_.push_back(start);
}

void SourceWalk::LineTaken() {
  lastTaken_ = Lines().LineStart();
  if (lineLooksLikeHeader_) headerLikeLines_.push_back(lastTaken_);
}

bool LooksLikeHeaderLine(std::string_view line) {
  // Most lines are text: a byte loop finds their first non-blank sooner
  // than a general search would be set up.
  std::size_t first = 0;
  while (first < line.size() &&
         (line[first] == ' ' || line[first] == '\t' || line[first] == '\b')) {
    ++first;
  }
  if (first == line.size() || line[first] != '.') return false;
  // Counted from 1, the place just after the dot: with two blanks before it, first is 2 and
  // position 4.
  std::int16_t position = static_cast<std::int16_t>(first + 2);
  return LooksLikeTopicKeyword(NextWord(line, position));
}

void SourceWalk::ParagraphStarted() {
  // Each paragraph moves this, for Failing to use; only the topic's first one sets the first text,
  // which covers just that paragraph's first line.
  paragraphStart_ = Lines().LineStart();
  if (topic_ && !topic_->FirstTextBegin) {
    topic_->FirstTextBegin = paragraphStart_;
    topic_->FirstTextEnd = paragraphStart_ + lineLength_;
  }
}

void SourceWalk::MarkCut(const MarkPlace& place) {
  // The places count from the start of the line. In "See {name}" at offset 200, Open is 204 and
  // Close 209; without a colon the target is [205, 209).
  std::int32_t start = Lines().LineStart();
  const WalkMark& mark = marks_.emplace_back(WalkMark{
      .Open = start + Offset(place.Open),
      .Colon = place.Colon == std::string_view::npos ? -1 : start + Offset(place.Colon),
      .Close = start + Offset(place.Close),
  });
  // In the buffer that the reader has just filled: no read of its own.
  auto begin = static_cast<std::size_t>(mark.TargetBegin());
  targetText_.append(source_.View(begin, static_cast<std::size_t>(mark.Close) - begin));
  // One entry per mark, in step with marks_: Target takes the end of the mark before as the
  // beginning of its own.
  targetEnds_.push_back(static_cast<std::uint32_t>(targetText_.size()));
}

void SourceWalk::Failing(FailureCause cause, std::size_t index) {
  // A paragraph failure is placed at the paragraph's start, which may be lines back; any other at
  // its index in the current line.
  failingAt_ =
      cause == FailureCause::kParagraph ? paragraphStart_ : Lines().LineStart() + Offset(index);
}

void SourceWalk::Filled(std::int32_t position, std::span<const std::byte> bytes) {
  std::string_view read(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  auto at = static_cast<std::size_t>(position);
  source_.Borrow(at, read);
  // The scanner gets nothing past the window's size: of 64 bytes read at 64 in a source of 100, it
  // is fed 36. The min keeps the subtraction from wrapping when the fill begins beyond the end.
  if (scanner_ != nullptr)
    scanner_->Feed(at, read.substr(0, source_.Size() - std::min(at, source_.Size())));
}

void SourceWalk::Deliver(const MessageRecord& record) {
  // Holds one message, without a place. KoltError has to use it before the next message replaces
  // it.
  error_ = KoltMessage{record.Kind, ShownMessageText(record), record.LineCount};
}

Finding& SourceWalk::KoltError(std::int32_t begin, std::int32_t end) {
  Finding finding;
  finding.Begin = begin;
  finding.End = end;
  finding.Level = Severity::kError;
  finding.Text = error_.Text;
  finding.Id = KoltErrorId(error_.Kind);
  // Only the first error stops kolt, so only that one carries the flag and kolt's line count.
  if (!sawError_) {
    finding.StopsCompiler = true;
    finding.CompilerLine = error_.LineCount;
    sawError_ = true;
  }
  findings_.push_back(std::move(finding));
  // The reference is good until findings_ grows again, so callers add their notes or fixes at
  // once.
  return findings_.back();
}

void SourceWalk::TopicStarted() {
  topic_.emplace();
  topic_->FirstMark = marks_.size();
  nextName_ = 0;
  failingAt_.reset();
  // Lets TextFailed tell whether this topic has cut a mark since it started.
  failingMarks_ = marks_.size();
}

void SourceWalk::HeaderRead(std::string_view line, const std::optional<TopicHeaderChain>& chain,
                            bool failed) {
  std::int32_t start = Lines().LineStart();
  lastTaken_ = start;
  WalkTopic& topic = *topic_;
  if (failed) {
    topic.HeaderBegin = start;
    topic.HeaderEnd = start + Offset(line.size());
    // Failure positions count from 1. With position 2 in ".topc Index" at offset 100, at is 101
    // and end stops at the blank, 105. A failure at the line's end gives an empty range, and no
    // fix.
    std::int32_t at = start + compiler_->Headers().FailurePosition() - 1;
    std::int32_t end = at;
    while (end < topic.HeaderEnd && source_.At(static_cast<std::size_t>(end)) != ' ' &&
           source_.At(static_cast<std::size_t>(end)) != ',') {
      ++end;
    }
    Finding& error = KoltError(at, std::max(end, at));
    // ".topc", ".topics": one slip from the keyword.
    std::string word = source_.Copy(static_cast<std::size_t>(at),
                                    static_cast<std::size_t>(std::max(end, at) - at));
    if (error_.Kind == MessageKind::kTopicExpected && !word.empty() &&
        LooksLikeTopicKeyword(word)) {
      error.Fixes.push_back({at, end, "topic"});
    }
    return;
  }
  if (!chain) {
    // Neither a header nor a failure: only the first non-empty line of this kind is noted, and
    // only while no topic has been kept.
    if (!line.empty() && topics_.empty() && !lostFirstLine_) lostFirstLine_ = start;
    return;
  }
  topic.HeaderBegin = start;
  topic.HeaderEnd = start + Offset(line.size());
  const std::vector<HeaderNamePlace>& places = compiler_->Headers().NamePlaces();
  for (std::size_t i = 0; i < places.size(); ++i) {
    const HeaderNamePlace& place = places[i];
    // The places run in line order and the chain backwards: of three names, place 0 belongs to
    // chain entry 2 and place 2 to entry 0.
    const TopicHeaderEntry& entry = (*chain)[chain->size() - 1 - i];
    WalkName name{.Begin = start + place.Position - 1,
                  .End = start + place.Position - 1 + place.Length,
                  .Name = entry.Name,
                  .Value = entry.Value,
                  .How = place.How};
    if (place.How == NameNumbering::kExplicit) {
      // For names numbered in another way both ends stay -1, so CheckNumber reads the digits of
      // explicit ones only.
      name.NumberBegin = start + place.NumberPosition - 1;
      name.NumberEnd = name.NumberBegin + place.NumberLength;
    }
    topic.Names.push_back(std::move(name));
  }
}

void SourceWalk::TextFailed() {
  // The place that Failing left comes first, then the last mark cut in this topic; with neither,
  // the error gets the empty range at 0.
  std::int32_t at = 0;
  std::int32_t end = 0;
  if (failingAt_) {
    at = *failingAt_;
    end = at + 1;
    if (error_.Kind == MessageKind::kTopicTooLarge) {
      // A topic that is too large is marked up to the end of the line last read; the max keeps the
      // range from running backwards.
      end = std::max(at, Lines().LineStart() + lineLength_);
    }
  } else if (marks_.size() > failingMarks_) {
    // One mark too many, or one too far into its topic: the last one cut.
    const WalkMark& mark = marks_.back();
    at = mark.Open;
    end = mark.Close + 1;
    // The refused mark leaves all three containers together, or Target would give later marks the
    // wrong text. The offsets are read before this, as the reference ends here.
    marks_.pop_back();
    targetEnds_.pop_back();
    targetText_.resize(targetEnds_.empty() ? 0 : targetEnds_.back());
  }
  KoltError(at, end);
}

// The chain holds the names last written first; the topic, in header order.
const WalkName& SourceWalk::ChainName(std::size_t chainIndex) const {
  return topic_->Names[topic_->Names.size() - 1 - chainIndex];
}

void SourceWalk::DefineTopicName(std::string_view /*name*/, std::uint16_t /*contextNumber*/) {
  const WalkName& name = ChainName(nextName_++);
  // emplace keeps an entry that is already there, so the first definition stays. nextName_ has
  // moved on by now, which makes the index below the one that ChainName used: for the first of
  // three calls, 3 - 1 = 2.
  definitions_.emplace(name.Name,
                       NameRef{static_cast<std::uint32_t>(topics_.size()),
                               static_cast<std::uint32_t>(topic_->Names.size() - nextName_)});
  // Past a full index, kolt would have stopped: no further number is refused.
  if (!indexFull_) RecordContextNumber(index_, name.Value, 0, messages_);
  CheckNumber(name, topics_.size());
}

void SourceWalk::NameFailed(std::size_t chainIndex) {
  // Steps past the failed name, so that the next DefineTopicName takes the one after it in the
  // chain.
  nextName_ = chainIndex + 1;
  const WalkName& name = ChainName(chainIndex);
  if (error_.Kind == MessageKind::kRedefinition) {
    Redefined(name);
    return;
  }
  // Any error but a redefinition is taken as a full index. The name's number is still checked, as
  // it is for names that were accepted.
  indexFull_ = true;
  KoltError(name.Begin, name.End);
  CheckNumber(name, topics_.size());
}

void SourceWalk::Redefined(const WalkName& name) {
  const WalkName& first = NameAt(definitions_.find(std::string_view(name.Name))->second);
  // Two of one header: the later in the line is the second definition.
  const WalkName& second = first.Begin > name.Begin ? first : name;
  // Names are defined from the end of the header. In "X, Y, X" the last X is entered first and the
  // first X is the one that fails, so the two are swapped to put the error on the last.
  const WalkName& earlier = first.Begin > name.Begin ? name : first;
  Finding& error = KoltError(second.Begin, second.End);
  error.Notes.push_back(
      {earlier.Begin, earlier.End, Concat({"\"", earlier.Name, "\" is first defined here"})});
}

// The compiler enters each target as it stores the topic, after its names:
// the first spelling entered is what its messages show.
void SourceWalk::StoreTopic(const CompiledTopic& topic, CrossRefHandler& values) {
  // Run for the cross-references that it passes to values; the bytes written are discarded.
  topic.Store(discarded_, &values);
  // Marks cut since TopicStarted. The count stays 0 for a topic that is not stored.
  topic_->MarkCount = marks_.size() - topic_->FirstMark;
}

void SourceWalk::TopicEnded() {
  WalkTopic& topic = *topic_;
  // While the stream can be read, the topic ends where the reader's current line begins;
  // otherwise, at the end of the source.
  topic.End = stream_.Status() == StreamOk ? Lines().LineStart() : Offset(source_.Size());
  // An empty topic is dropped. One with names has HeaderBegin set and is always kept, which the
  // indexes in NameRef depend on.
  if (topic.HeaderBegin || topic.FirstTextBegin || topic.MarkCount > 0) {
    topics_.push_back(std::move(topic));
  }
  topic_.reset();
}

void SourceWalk::Warn(std::int32_t begin, std::int32_t end, std::string_view id, std::string text) {
  findings_.push_back(Warning(begin, end, id, std::move(text)));
}

void SourceWalk::CheckNumber(const WalkName& name, std::size_t topicNumber) {
  std::string number = std::to_string(name.Value);
  if (name.How == NameNumbering::kExplicit) {
    // The digits are read back from the source because Value holds only 16 bits: 65537 has become
    // 1 there.
    std::string digits = source_.Copy(static_cast<std::size_t>(name.NumberBegin),
                                      static_cast<std::size_t>(name.NumberEnd - name.NumberBegin));
    if (DigitsValue(digits) > 0xFFFF) {
      Warn(name.NumberBegin, name.NumberEnd, "number-wraps",
           Concat({"context number ", digits, " is above 65535: kolt keeps its low 16 bits, ",
                   number}));
    }
  }
  if (name.How != NameNumbering::kPredefined) {
    if (std::optional<std::string_view> standard = PredefinedNameOf(name.Value)) {
      findings_.push_back(PredefinedNumberWarning(name, *standard));
    }
  }
  // The table has a slot for each 16-bit value, so no range check is needed.
  NameRef& known = numbers_[name.Value];
  // The index comes from the address, so name must be an element of topic_->Names and not a copy.
  NameRef self{static_cast<std::uint32_t>(topicNumber),
               static_cast<std::uint32_t>(&name - topic_->Names.data())};
  // A first use fills the slot and then leaves by the next test, as does a second name of the same
  // topic with the same number.
  if (known.Topic == kNoTopic) known = self;
  if (known.Topic == topicNumber) return;
  // Warn before the slot moves on, or the name would be compared with itself. If topics 0, 3 and 5
  // share a number, 3 is reported against 0, and 5 against 3.
  findings_.push_back(DuplicateNumberWarning(name, NameAt(known)));
  known = self;
}

// A last line without a line end is read, and sets the end of the source; a
// line that is then pushed back is never read again.
void SourceWalk::FindLastLineDropped() {
  std::int32_t last = Lines().LineStart();
  auto end = static_cast<std::size_t>(last + lineLength_);
  // Without a line end the line reaches the size exactly: start 110 and length 10 in a source of
  // 120. With one, the source would be longer. A line that was taken as header or text is not
  // lost.
  if (lineLength_ == 0 || end != source_.Size() || last == lastTaken_) return;
  // A last line that starts with ";" is not reported as dropped.
  if (lineFront_ == ';') return;
  droppedLastLine_ = last;
  droppedIsHeader_ = lineFront_ == '.';
}

}  // namespace kolt::check
