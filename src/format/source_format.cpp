// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "format/source_format.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "compiler/discarding_stream.h"
#include "compiler/memory_compile.h"
#include "compiler/topic_compiler.h"
#include "compiler/topic_sink.h"
#include "format/source_plan.h"
#include "platform/console.h"
#include "platform/memory_file_system.h"
#include "report/messages.h"
#include "source/line_ends.h"
#include "source/source_file.h"
#include "source/source_observer.h"
#include "source/topic_header.h"
#include "stream/named_file_stream.h"
#include "tool/text_source.h"

namespace kolt {
namespace {

// Lays a source out without a parser of its own: it runs the compiler's loop over the source and
// notes where that loop found paragraphs, headers, comments and marks. PlanEdits turns these
// places into edits, and Apply makes them. FormatSource then compiles source and result and
// compares the two, falling back from filled and tidied to tidied only, and then to the unchanged
// source. Places and edits are byte offsets in the unchanged source, so they hold only as long as
// that text does.
constexpr std::size_t kSourceBufferSize = 64 * 1024;
constexpr std::string_view kSourcePath = "source";
constexpr char kEndMarker = 26;

// Letters, digits and "_": what the header reader joins into one word.
bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

class NullConsole final : public Console {
 public:
  void Write(std::string_view) override {}
};

// Watches the loop as the source is compiled, writing nothing.
class PlanCollector : public SourceObserver, public TopicSink {
 public:
  explicit PlanCollector(std::string_view source) : source_(source) {}

  void LineRead(std::int32_t start, std::string_view read) override {
    std::size_t length = read.size();
    last_ = LinePlace{static_cast<std::size_t>(start), length};
    // The length is tested first, since an empty line at the end of the source has no byte to look
    // at.
    if (length > 0 && source_[last_.Start] == ';') plan_.Comments.push_back(last_);
  }
  void ParagraphStarted() override {
    // A paragraph whose first line begins with a blank is not wrapped, and FilledParagraph leaves
    // it alone.
    plan_.Paragraphs.push_back(ReadParagraph{source_[last_.Start] != ' ', {}, {}});
  }
  void LineTaken() override { plan_.Paragraphs.back().Lines.push_back(last_); }
  void MarkCut(const MarkPlace& place) override {
    // The mark's offsets count from its line: in a line that starts at 100, a mark from 4 to 9 is
    // kept as [104, 109], the closing place included.
    plan_.Paragraphs.back().Marks.emplace_back(last_.Start + place.Open, last_.Start + place.Close);
  }
  void HeaderRead(std::string_view, const std::optional<TopicHeaderChain>& chain,
                  bool failed) override {
    // A header that failed or gave no chain is left out of the plan, so it is never rewritten.
    if (chain && !failed) plan_.Headers.push_back(last_);
  }

  ObjectStream& TargetStream() override { return discarded_; }
  void DefineTopicName(std::string_view, std::uint16_t) override {}
  void StoreTopic(const CompiledTopic& topic, CrossRefHandler& values) override {
    // The topic is stored as in a real compile, only into a stream that keeps nothing.
    topic.Store(discarded_, &values);
  }

  // Moves the plan out, so it can be taken once.
  SourcePlan Take() { return std::move(plan_); }

 private:
  std::string_view source_;
  DiscardingStream discarded_;
  LinePlace last_;
  SourcePlan plan_;
};

}  // namespace

std::optional<SourcePlan> ReadPlan(std::string_view source, std::optional<bool> lineFeedEndsLines,
                                   bool startsTheSource) {
  MemoryFileSystem files;
  files.PutView(std::string(kSourcePath), source);  // read in place: the source outlives it
  NullConsole console;
  Messages messages(console);
  PlanCollector collector(source);
  try {
    NamedFileStream stream(messages, files, kSourcePath, std::string(kSourcePath), ModeOpenRead,
                           kSourceBufferSize);
    // A window read after the first takes the line ends the whole source has.
    LineEnds lineEnds = startsTheSource ? ExamineSource(stream, files) : LineEnds{};
    // A window cannot judge this by its own bytes: one that happens to hold no CR would be read as
    // ended by LF even if the rest of the source has CRs.
    if (lineFeedEndsLines) lineEnds.LineFeedEndsLines = *lineFeedEndsLines;
    // Stopping at the first error turns it into the FatalExit caught below, so a plan is never
    // made from a source that compiles only in part.
    TopicCompiler compiler(stream, lineEnds, messages, ErrorRecovery::kStopAtFirstError,
                           &collector);
    compiler.CompileTopics(collector);
  } catch (const FatalExit&) {
    return std::nullopt;
  }
  return collector.Take();
}

Result<bool> SourceLineFeedEndsLines(FileSystem& files, const std::string& path) {
  // Opened once just to get a proper error for a file that cannot be opened; the stream below
  // reports to a console that drops its messages.
  Result<FileHandle> opened = files.OpenRead(path);
  if (!opened) return WithPath(path, opened.Error());
  files.Close(opened.Value());
  NullConsole console;
  Messages messages(console);
  try {
    NamedFileStream stream(messages, files, kSourcePath, path, ModeOpenRead, kSourceBufferSize);
    return ExamineSource(stream, files).LineFeedEndsLines;
  } catch (const FatalExit&) {
    return Status{StatusCode::kCannotRead, path + ": cannot be read", 0};
  }
}

Status NotCompiledRefusal(const std::string& why) {
  return Status{StatusCode::kRefused, "kolt does not compile it, so nothing is changed: " + why, 0};
}

// The edits must be in source order and must not overlap, or `edit.Begin - at` would wrap round. A
// skipped fill does not move `at`, so its bytes are copied with what follows. For "abcdef" and an
// edit of [2, 4) to "X" the result is "abXef".
std::string Apply(std::string_view source, const std::vector<Edit>& edits, bool fills) {
  std::string out;
  out.reserve(source.size());
  std::size_t at = 0;
  for (const Edit& edit : edits) {
    if (edit.Fill && !fills) continue;
    out.append(source.substr(at, edit.Begin - at));
    out += edit.Text;
    at = edit.End;
  }
  out.append(source.substr(at));
  return out;
}

namespace {

std::size_t Characters(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string_view TrimTrailingBlanks(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

// The header written with one blank between its words and ", " between its
// names; none when the names are such that another layout could read
// otherwise (a name that is a single character other than a word's).
std::optional<std::string> NormalisedHeader(std::string_view line) {
  std::int16_t position = 1;
  if (NextWord(line, position) != ".") return std::nullopt;
  std::string out = ".";
  out += NextWord(line, position);
  std::string separator = " ";
  while (true) {
    std::string_view name = NextWord(line, position);
    if (name.empty() || !IsWordCharacter(name.front())) return std::nullopt;
    out += separator;
    out += name;
    // Looks one word ahead on a copy. `position` moves only when that word is "=" or ",", so after
    // the loop it stands right behind the last name or its number, where the rest of the line
    // begins.
    std::int16_t ahead = position;
    std::string_view next = NextWord(line, ahead);
    if (next == "=") {
      position = ahead;
      out += '=';
      out += NextWord(line, position);
      ahead = position;
      next = NextWord(line, ahead);
    }
    if (next != ",") break;
    position = ahead;
    separator = ", ";
  }
  std::string_view rest = line.substr(static_cast<std::size_t>(position - 1));
  // With nothing but blanks left the search gives npos, which min brings down to the length.
  rest.remove_prefix(std::min(rest.find_first_not_of(" \b"), rest.size()));
  rest = TrimTrailingBlanks(rest);
  if (!rest.empty()) {
    if (!IsWordCharacter(rest.front())) return std::nullopt;
    out += ' ';
    out += rest;
  }
  return out;
}

// The paragraph's lines filled to the width, breaking only at a single
// blank that is no part of a mark and after which a line still reads as
// text of the same paragraph; none when it cannot be laid out so.
std::optional<std::string> FilledParagraph(std::string_view source, const ReadParagraph& paragraph,
                                           std::size_t width) {
  if (!paragraph.Wrapped || paragraph.Lines.size() < 1) return std::nullopt;
  std::string_view lineEnd;
  std::string text;  // the lines joined by one blank, as the paragraph's text is
  std::vector<bool> inMark;
  for (std::size_t i = 0; i < paragraph.Lines.size(); ++i) {
    const LinePlace& line = paragraph.Lines[i];
    if (line.Length >= kLongestSourceLine) return std::nullopt;
    if (i + 1 < paragraph.Lines.size()) {
      std::size_t next = paragraph.Lines[i + 1].Start;
      std::string_view end =
          source.substr(line.Start + line.Length, next - line.Start - line.Length);
      // Exactly one line end may stand between two lines. Anything more, such as a comment line,
      // would be lost in the joining; mixed line ends are refused as well.
      if (end != "\r\n" && end != "\n") return std::nullopt;
      if (!lineEnd.empty() && end != lineEnd) return std::nullopt;
      lineEnd = end;
    }
    if (i > 0) text += ' ';
    text += source.substr(line.Start, line.Length);
  }
  // A paragraph of one line has shown no line end yet, so the one behind it is taken, or LF at the
  // end of the source.
  if (lineEnd.empty()) {
    std::size_t end = paragraph.Lines.front().Start + paragraph.Lines.front().Length;
    lineEnd = source.substr(end, 2) == "\r\n" ? std::string_view("\r\n") : std::string_view("\n");
  }
  // Where each source offset of the paragraph stands in the joined text.
  inMark.assign(text.size(), false);
  std::size_t base = 0;
  for (const LinePlace& line : paragraph.Lines) {
    for (const auto& [open, close] : paragraph.Marks) {
      if (open < line.Start || close >= line.Start + line.Length) continue;
      for (std::size_t k = open; k <= close; ++k) inMark[base + k - line.Start] = true;
    }
    // The 1 is the joining blank: after a line of 10 bytes, the next one starts at 11 in the
    // joined text.
    base += line.Length + 1;
  }
  auto breakable = [&](std::size_t i) {
    if (text[i] != ' ' || inMark[i] || i == 0 || i + 1 >= text.size()) return false;
    char after = text[i + 1];
    // Doubled blanks are never broken, as a break replaces just one. A new line that began with a
    // blank, "." or ";" would be read as unwrapped text, a header or a comment.
    return text[i - 1] != ' ' && after != ' ' && after != '.' && after != ';';
  };
  std::vector<std::string_view> pieces;
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!breakable(i)) continue;
    pieces.push_back(std::string_view(text).substr(from, i - from));
    // The blank at the break belongs to neither piece; the packing below puts back a blank or a
    // line end.
    from = i + 1;
  }
  pieces.push_back(std::string_view(text).substr(from));
  std::string out;
  std::string line;
  std::size_t lineCharacters = 0;
  auto flush = [&]() {
    // The line end goes before each line but the first. None follows the last, because the edit
    // stops at the last line's text and the source's own line end stays.
    if (!out.empty()) out += lineEnd;
    out += line;
  };
  for (std::string_view piece : pieces) {
    // Any piece may end up alone on a line, so one that would be too long there, or would be just
    // the end marker, rules out the whole paragraph.
    if (piece.size() >= kLongestSourceLine || piece == std::string_view(&kEndMarker, 1)) {
      return std::nullopt;
    }
    std::size_t pieceCharacters = Characters(piece);
    if (line.empty()) {
      line = piece;
      lineCharacters = pieceCharacters;
    } else if (lineCharacters + 1 + pieceCharacters <= width &&
               line.size() + 1 + piece.size() < kLongestSourceLine) {
      line += ' ';
      line += piece;
      lineCharacters += 1 + pieceCharacters;
    } else {
      flush();
      line = piece;
      lineCharacters = pieceCharacters;
    }
  }
  flush();
  return out;
}

bool Touches(std::optional<FormatRange> only, std::size_t begin, std::size_t end) {
  // Both ends count: a cursor at 20 touches a line from 10 to 20, one at 21 does not.
  return !only || (begin <= only->End && only->Begin <= end);
}

}  // namespace

std::vector<Edit> PlanEdits(std::string_view source, const SourcePlan& plan, std::size_t width,
                            std::optional<FormatRange> only) {
  std::vector<Edit> edits;
  auto tidy = [&](const LinePlace& line, std::string_view text) {
    if (line.Length >= kLongestSourceLine) return;
    if (!Touches(only, line.Start, line.Start + line.Length)) return;
    // Text that is already right makes no edit, so an empty list means nothing to change.
    if (text != source.substr(line.Start, line.Length)) {
      edits.push_back({line.Start, line.Start + line.Length, std::string(text), false});
    }
  };
  for (const LinePlace& comment : plan.Comments) {
    tidy(comment, TrimTrailingBlanks(source.substr(comment.Start, comment.Length)));
  }
  for (const LinePlace& header : plan.Headers) {
    if (auto normal = NormalisedHeader(source.substr(header.Start, header.Length))) {
      tidy(header, *normal);
    }
  }
  for (const ReadParagraph& paragraph : plan.Paragraphs) {
    if (paragraph.Lines.empty()) continue;
    std::size_t begin = paragraph.Lines.front().Start;
    std::size_t end = paragraph.Lines.back().Start + paragraph.Lines.back().Length;
    // Touching one line is enough to fill the whole paragraph.
    if (!Touches(only, begin, end)) continue;
    std::optional<std::string> filled = FilledParagraph(source, paragraph, width);
    if (!filled) continue;
    if (*filled != source.substr(begin, end - begin)) {
      edits.push_back({begin, end, std::move(*filled), true});
    }
  }
  // Comments, headers and paragraphs were gathered one group after another; Apply needs them in
  // source order.
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.Begin < b.Begin; });
  return edits;
}

Result<FormattedSource> FormatSource(std::string_view source, std::size_t width,
                                     std::optional<FormatRange> only) {
  if (Status text = RequireRewritableText(source); !text) return text;
  std::optional<SourcePlan> plan = ReadPlan(source);
  if (!plan) {
    // The plan tells only that compiling failed, so the source is compiled again for the message.
    Result<CompiledHelp> failed = CompileInMemory(source, "SOURCE.HLP");
    return NotCompiledRefusal(failed ? std::string("kolt cannot compile it")
                                     : failed.Error().Message);
  }
  std::vector<Edit> edits = PlanEdits(source, *plan, width, only);
  plan.reset();  // its places are in the edits now
  // Noted now, because the fills are erased from the list below.
  bool anyEdit = !edits.empty();
  // The yardstick for both attempts: help file and messages must come out equal.
  Result<CompiledHelp> original = CompileInMemory(source, "SOURCE.HLP");
  // Filled and tidied first; where that changes what kolt makes of it, only
  // tidied. The filled paragraphs' text goes before the first proof, as a
  // large source holds about its own size of it.
  std::string formatted = Apply(source, edits, true);
  std::size_t fills =
      static_cast<std::size_t>(std::erase_if(edits, [](const Edit& e) { return e.Fill; }));
  edits.shrink_to_fit();
  if (original == CompileInMemory(formatted, "SOURCE.HLP")) {
    return FormattedSource{std::move(formatted), false};
  }
  // Without fills the second attempt would give the same text again, so it is skipped.
  if (fills > 0) {
    formatted = Apply(source, edits, false);
    if (original == CompileInMemory(formatted, "SOURCE.HLP")) {
      return FormattedSource{std::move(formatted), true};
    }
  }
  return FormattedSource{std::string(source), anyEdit};
}

}  // namespace kolt
