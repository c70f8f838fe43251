// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/source_export.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include "export/export_topic.h"
#include "export/source_names.h"
#include "source/source_file.h"

namespace kolt {

// Room that one topic's writing after another reuses.
struct WritingRoom {
  // Where a byte of a range of text stands in the source written for it:
  // where its piece begins (the marks that open before it), and where the
  // byte itself is written, after them.
  struct Cut {
    std::int32_t Text = 0;
    std::size_t Start = 0;
    std::size_t PrefixEnd = 0;
  };
  // The source written for a range of text, with the cuts of its blanks and
  // of its last byte, where lines may end; the close of a mark follows the
  // last byte it shows, and the marks that open at the range's end close it.
  struct EncodedRange {
    std::string Source;
    std::vector<Cut> Blanks;
    Cut Last;
  };

  EncodedRange Encoded;
  std::vector<char> Fits;
};

namespace {

constexpr std::size_t kPreferredLineBytes = 78;
constexpr std::size_t kMostParagraphBytes = 4096;
constexpr std::uint16_t kFirstCounter = 2;  // kolt's counter of automatic numbers at the start
constexpr std::string_view kLineEnd = "\r\n";
// A line of byte 26 alone ends a topic and, read as the next topic's first
// line, begins one without names.
constexpr std::string_view kNamelessTopicLine = "\x1A";
// Lines that do not fit ask for shorter names; every round shortens names
// that some line needs shorter, so few rounds are ever needed.
constexpr int kMostNamingRounds = 8;

// A cross-reference as a mark around bytes [First, End) of the topic's text.
struct PlacedMark {
  std::size_t Ordinal = 0;  // its place in the topic's table
  std::int32_t First = 0;
  std::int32_t End = 0;
  std::string Close;      // what follows the shown text: ":Name}", or "}" when the text names it
  bool RawShown = false;  // the shown text is the target's name: 0xFF stays 0xFF
  std::optional<std::uint16_t> NamedAfterColon;
};

// What rendering a topic found: what no source can give, the numbers whose
// names made a line too long, and the shown texts of its marks.
struct TopicFindings {
  std::vector<SourceProblem>& Problems;
  std::set<std::uint16_t>& WantShorter;
  std::set<std::pair<std::uint16_t, std::string>>& WantNamedBy;
};

using Cut = WritingRoom::Cut;
using EncodedRange = WritingRoom::EncodedRange;

class TopicSourceWriter {
 public:
  TopicSourceWriter(std::size_t topic, const TopicView& read, const SourceNames& names,
                    TopicFindings findings, WritingRoom& room)
      : topic_(topic),
        read_(read),
        names_(names),
        findings_(findings),
        text_(read.Text),
        room_(room) {}

  void Paragraphs(std::string& out) {
    std::vector<PlacedMark> marks = PlaceMarks();
    std::int32_t start = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < read_.Paragraphs.size(); ++i) {
      const ParagraphView& paragraph = read_.Paragraphs[i];
      auto end = start + static_cast<std::int32_t>(paragraph.Text.size());
      std::size_t first = next;
      while (next < marks.size() && marks[next].First < end) ++next;
      std::span<const PlacedMark> inside = std::span(marks).subspan(first, next - first);
      if (i > 0 && !paragraph.Text.starts_with('\r') &&
          read_.Paragraphs[i - 1].IsWrapped == paragraph.IsWrapped) {
        Report("paragraph " + std::to_string(i + 1) + " follows one of the same layout " +
               "with no blank line between them");
      }
      if (paragraph.Text.size() > kMostParagraphBytes) {
        Report("paragraph " + std::to_string(i + 1) + " holds more than 4096 bytes");
      }
      Paragraph(i, start, end, inside, out);
      start = end;
    }
  }

 private:
  char ByteAt(std::int32_t at) const { return text_[static_cast<std::size_t>(at)]; }

  void Report(std::string reason) { findings_.Problems.push_back({topic_, std::move(reason)}); }

  static std::string Ordinal(std::size_t index) { return std::to_string(index + 1); }

  // A line too long: shorter names for the marks in it may make it fit.
  void WantShorterNames(std::span<const PlacedMark> marks, std::int32_t first, std::int32_t end) {
    for (const PlacedMark& mark : marks) {
      if (mark.First >= first && mark.First <= end && mark.NamedAfterColon) {
        findings_.WantShorter.insert(*mark.NamedAfterColon);
        findings_.WantNamedBy.emplace(*mark.NamedAfterColon,
                                      std::string(TextSlice(text_, mark.First, mark.End)));
      }
    }
  }

  // Checks each cross-reference against what a mark can show and where it
  // can stand; one that cannot be a mark is reported and left out.
  std::vector<PlacedMark> PlaceMarks() {
    std::vector<PlacedMark> marks;
    std::int32_t previousEnd = 0;
    auto textSize = static_cast<std::int32_t>(text_.size());
    for (std::size_t j = 0; j < read_.CrossRefs.size(); ++j) {
      const CrossRefEntry& reference = read_.CrossRefs[j];
      std::int32_t first = reference.Offset - 1;
      std::int32_t end = first + reference.Length;
      std::string problem = MarkProblem(first, end, previousEnd, textSize);
      if (!problem.empty()) {
        Report("cross-reference " + Ordinal(j) + " " + problem);
        continue;
      }
      previousEnd = end;
      PlacedMark mark{j, first, end, {}, false, std::nullopt};
      Close(reference, mark);
      marks.push_back(std::move(mark));
    }
    return marks;
  }

  std::string MarkProblem(std::int32_t first, std::int32_t end, std::int32_t previousEnd,
                          std::int32_t textSize) const {
    if (first < 0 || end > textSize || (first == end && first >= textSize)) {
      return "lies outside the topic's text";
    }
    if (first < previousEnd) return "comes before or inside the one before it";
    std::string_view shown = TextSlice(text_, first, end);
    if (first == end) return {};
    if (shown.find_first_of(" \r") != std::string_view::npos) {
      return "shows a blank or a line end, which a mark shows as a blank of its own";
    }
    if (shown.find_first_of("}:") != std::string_view::npos) {
      return "shows a \"}\" or \":\", which would end its mark";
    }
    if (shown.front() == '{') return "shows \"{\" first, which a mark cannot begin with";
    return {};
  }

  // A mark names its target by its shown text alone where that is one of
  // the target's names, and for a target never defined, where the shown
  // text is no name a header defines ("{}" shows and names nothing);
  // otherwise after a colon.
  void Close(const CrossRefEntry& reference, PlacedMark& mark) {
    std::string_view raw = TextSlice(text_, mark.First, mark.End);
    std::string shown(raw);
    std::replace(shown.begin(), shown.end(), '\xFF', ' ');
    if (!reference.Resolved()) {
      mark.Close = shown.empty() || !names_.Defines(shown) ? "}" : ":}";
      return;
    }
    if (!names_.Has(reference.RefValue)) {
      Report("cross-reference " + Ordinal(mark.Ordinal) + " leads to context number " +
             std::to_string(reference.RefValue) + ", which no topic has");
      mark.Close = ":}";
      return;
    }
    if (!raw.empty() && names_.NamedBy(reference.RefValue, raw)) {
      mark.Close = "}";
      mark.RawShown = true;
      return;
    }
    mark.Close = ":" + names_.MarkName(reference.RefValue) + "}";
    mark.NamedAfterColon = reference.RefValue;
  }

  // Writes bytes [first, end) of the text, which starts a line, as source
  // into `into`: each byte after the marks that open before it, a literal
  // "{" doubled unless it follows a doubled one, a byte that a mark shows
  // as the mark writes it and, after the last, the mark's close. Runs of
  // bytes that need none of that are copied whole.
  void Encode(std::int32_t first, std::int32_t end, std::span<const PlacedMark> marks,
              EncodedRange& into) {
    std::string& out = into.Source;
    out.clear();
    into.Blanks.clear();
    into.Last = {end, 0, 0};
    std::size_t next = 0;
    const PlacedMark* shownBy = nullptr;
    for (; next < marks.size() && marks[next].First < first; ++next) {
      if (marks[next].End > first) shownBy = &marks[next];
    }
    bool pairBefore = false;  // the byte after "{{" is never looked at
    // A byte that no mark shows: `{` doubled where it may start a mark.
    auto plain = [&](char byte) {
      if (byte == '{' && !pairBefore) {
        out += "{{";
        pairBefore = true;
      } else {
        out += byte;
        pairBefore = false;
      }
    };
    for (std::int32_t at = first; at < end;) {
      std::size_t start = out.size();
      bool opens = false;
      for (; next < marks.size() && marks[next].First == at; ++next) {
        const PlacedMark& mark = marks[next];
        out += '{';
        if (mark.First == mark.End) {
          out += mark.Close;
        } else {
          shownBy = &mark;
        }
        opens = true;
      }
      if (opens && pairBefore) {
        Report("a literal \"{\" stands right before a cross-reference at byte " +
               std::to_string(at + 1));
      }
      if (opens) pairBefore = false;
      char byte = ByteAt(at);
      Cut cut{at, start, out.size()};
      if (byte == ' ') into.Blanks.push_back(cut);
      if (at + 1 == end) into.Last = cut;
      if (shownBy != nullptr && at >= shownBy->End) shownBy = nullptr;
      if (shownBy != nullptr) {
        out += byte == '\xFF' && !shownBy->RawShown ? ' ' : byte;
        if (at + 1 == shownBy->End) out += shownBy->Close;
        pairBefore = false;
        ++at;
        continue;
      }
      plain(byte);
      ++at;
      // The run up to the next mark, short of the last byte, which is cut.
      std::int32_t stop = end - 1;
      if (next < marks.size()) stop = std::min(stop, marks[next].First);
      while (at < stop) {
        const char* from = text_.data() + at;
        auto length = static_cast<std::size_t>(stop - at);
        const auto* brace = static_cast<const char*>(std::memchr(from, '{', length));
        std::size_t copied = brace == nullptr ? length : static_cast<std::size_t>(brace - from);
        if (copied > 0) {
          // Each byte stands for itself: a blank's source lies as far into
          // the copy as the blank into the run.
          std::size_t base = out.size();
          for (const char* blank = from;
               (blank = static_cast<const char*>(std::memchr(
                    blank, ' ', copied - static_cast<std::size_t>(blank - from)))) != nullptr;
               ++blank) {
            std::size_t offset = base + static_cast<std::size_t>(blank - from);
            into.Blanks.push_back({at + static_cast<std::int32_t>(blank - from), offset, offset});
          }
          out.append(from, copied);
          at += static_cast<std::int32_t>(copied);
          pairBefore = false;
        }
        if (at == stop) break;
        plain('{');
        ++at;
      }
    }
    // Marks that open where the range ends.
    for (; next < marks.size() && marks[next].First == end; ++next) {
      out += '{';
      if (marks[next].First == marks[next].End) out += marks[next].Close;
    }
  }

  void Paragraph(std::size_t index, std::int32_t start, std::int32_t end,
                 std::span<const PlacedMark> marks, std::string& out) {
    std::int32_t at = start;
    while (at < end && ByteAt(at) == '\r') {
      out += kLineEnd;
      ++at;
    }
    for (const PlacedMark& mark : marks) {
      if (mark.First < at) {
        Report("cross-reference " + Ordinal(mark.Ordinal) + " stands on a blank line");
      }
    }
    if (at == end) {
      Report("paragraph " + Ordinal(index) + " holds no line");
      return;
    }
    bool wrapped = read_.Paragraphs[index].IsWrapped;
    char terminator = wrapped ? ' ' : '\r';
    if (ByteAt(end - 1) != terminator) {
      Report("paragraph " + Ordinal(index) + " does not end in its layout's line end");
    }
    if (!wrapped) {
      UnwrappedLines(index, at, end, marks, out);
      return;
    }
    if (TextSlice(text_, at, end).find('\r') != std::string_view::npos) {
      Report("paragraph " + Ordinal(index) +
             " is wrapped and holds a line end, which only ends the lines of one that is not");
    }
    WrappedLines(index, at, end, marks, out);
  }

  // Lines of an unwrapped paragraph end at its CR bytes, and each must
  // begin with a blank.
  void UnwrappedLines(std::size_t index, std::int32_t first, std::int32_t end,
                      std::span<const PlacedMark> marks, std::string& out) {
    EncodedRange& line = room_.Encoded;
    for (std::int32_t at = first; at < end;) {
      auto cr = static_cast<std::int32_t>(text_.find('\r', static_cast<std::size_t>(at)));
      if (cr < 0 || cr >= end) cr = end;
      Encode(at, cr, marks, line);
      const std::string& source = line.Source;
      if (source.empty() || source.front() != ' ') {
        Report("paragraph " + Ordinal(index) + " has an unwrapped line that does not begin " +
               "with a blank");
      }
      if (source.size() > kLongestSourceLine) {
        Report("paragraph " + Ordinal(index) + " has a line longer than 253 bytes");
        WantShorterNames(marks, at, cr);
      }
      out += source;
      out += kLineEnd;
      at = cr + 1;
    }
  }

  // Whether a line of a wrapped paragraph may begin with the byte: one that
  // begins an unwrapped paragraph, a header or a comment may not.
  static bool CanStartWrappedLine(char first) {
    return first != ' ' && first != '.' && first != ';';
  }

  // Lines of a wrapped paragraph may end at any of its blanks. Each line is
  // cut at the last blank that keeps it within 78 bytes, or 253 where no
  // such blank can end it, among the blanks after which the rest of the
  // paragraph can still be cut into lines that kolt reads back.
  //
  // Lines begin at the paragraph's start and after each blank: line k
  // after blank k - 1, and the blanks that may end it are blank k on.
  void WrappedLines(std::size_t index, std::int32_t first, std::int32_t end,
                    std::span<const PlacedMark> marks, std::string& out) {
    EncodedRange& encoded = room_.Encoded;
    Encode(first, end, marks, encoded);
    const std::string& source = encoded.Source;
    const std::vector<Cut>& blanks = encoded.Blanks;
    const std::size_t count = blanks.size();
    // Where line k begins, in the text and in the source, and the first
    // source byte it has when it holds more than its blank.
    struct LineStart {
      std::int32_t Text;
      std::size_t Source;
      char First;
    };
    auto lineStart = [&](std::size_t k) {
      std::size_t at = k == 0 ? 0 : blanks[k - 1].PrefixEnd + 1;
      return LineStart{k == 0 ? first : blanks[k - 1].Text + 1, at,
                       at < source.size() ? source[at] : '\0'};
    };
    // Whether the line may end at the blank: it holds something, and its
    // first byte (the blank's marks where it starts at the blank) may begin
    // a line.
    auto canEnd = [&](const LineStart& line, const Cut& cut) {
      std::size_t length = cut.PrefixEnd - line.Source;
      char start = line.First;
      if (line.Text == cut.Text) start = cut.PrefixEnd > cut.Start ? source[cut.Start] : '\0';
      return length != 0 && CanStartWrappedLine(start) &&
             !(length == 1 && start == kNamelessTopicLine.front());
    };
    // fits[k]: the text from line k's start on can be cut.
    std::vector<char>& fits = room_.Fits;
    fits.assign(count + 1, 0);
    for (std::size_t k = count + 1; k-- > 0;) {
      LineStart line = lineStart(k);
      if (line.Text == end) {
        fits[k] = 1;
        continue;
      }
      for (std::size_t blank = k; blank < count; ++blank) {
        const Cut& cut = blanks[blank];
        if (cut.Start - line.Source > kLongestSourceLine) break;
        if (cut.PrefixEnd - line.Source > kLongestSourceLine) continue;
        if (fits[blank + 1] != 0 && canEnd(line, cut)) {
          fits[k] = 1;
          break;
        }
      }
    }
    const bool cuttable = fits[0] != 0;
    if (!cuttable) {
      Report("paragraph " + Ordinal(index) + " has text that no source line can hold at byte " +
             std::to_string(first + 1));
      WantShorterNames(marks, first, end);
    }
    std::size_t k = 0;
    for (LineStart line = lineStart(0); line.Text < end; line = lineStart(k)) {
      std::optional<std::size_t> best;
      std::optional<std::size_t> shortBest;
      for (std::size_t blank = k; blank < count; ++blank) {
        const Cut& cut = blanks[blank];
        if (cut.Start - line.Source > kLongestSourceLine) break;
        std::size_t length = cut.PrefixEnd - line.Source;
        // Lines only grow from here: none within 78 bytes any more, and the
        // one found is the one taken.
        if (shortBest && length > kPreferredLineBytes) break;
        if (length > kLongestSourceLine) continue;
        if (!canEnd(line, cut) || (cuttable && fits[blank + 1] == 0)) continue;
        best = blank;
        if (length <= kPreferredLineBytes) shortBest = blank;
      }
      // Written as near as it can be where no blank may end the line: up
      // to the next blank, or all but the last byte.
      std::optional<std::size_t> cut = shortBest ? shortBest : best;
      if (!cut && k < count) cut = k;
      std::size_t lineEnd = cut ? blanks[*cut].PrefixEnd : encoded.Last.PrefixEnd;
      out.append(source, line.Source, lineEnd - line.Source);
      out += kLineEnd;
      if (!cut) break;
      k = *cut + 1;
    }
  }

  std::size_t topic_;
  const TopicView& read_;
  const SourceNames& names_;
  TopicFindings findings_;
  std::string_view text_;
  WritingRoom& room_;
};

std::string Start(std::string_view helpFileName) {
  std::string shown(helpFileName);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return "; Help source written by kolt-export from " + shown + ".\r\n" +
         "; kolt compiles it into a help file of the same bytes.\r\n\r\n";
}

}  // namespace

SourceRenderer::~SourceRenderer() = default;
SourceRenderer::SourceRenderer(SourceRenderer&&) noexcept = default;

SourceRenderer::SourceRenderer(help::HelpFile& file, const TopicCatalog& catalog,
                               std::string helpFileName)
    : file_(&file), catalog_(&catalog), helpFileName_(std::move(helpFileName)) {}

help::ReadResult<SourceRenderer> SourceRenderer::Prepare(help::HelpFile& file,
                                                         const TopicCatalog& catalog,
                                                         const TopicNames& names,
                                                         std::string_view helpFileName) {
  SourceRenderer renderer(file, catalog, std::string(helpFileName));
  renderer.names_ = std::make_unique<SourceNames>(catalog);
  renderer.room_ = std::make_unique<WritingRoom>();
  for (const CatalogEntry& entry : catalog.Entries()) {
    help::ReadResult<TopicView> read = file.ReadTopicAt(entry.Position, renderer.record_);
    if (!read) return read.Error();
    renderer.names_->Count(read.Value());
  }
  renderer.names_->Choose(names);
  renderer.Restart();
  return renderer;
}

void SourceRenderer::Restart() {
  problems_.clear();
  wantShorter_.clear();
  wantNamedBy_.clear();
  if (catalog_->Entries().empty()) {
    problems_.push_back({std::nullopt, "the help file holds no topic, and kolt always writes one"});
  }
  // Headers first: which aliases each defines decides how every mark, in
  // topics before it too, names its target.
  headers_.clear();
  std::uint16_t counter = kFirstCounter;
  const std::vector<CatalogEntry>& entries = catalog_->Entries();
  for (std::size_t topic = 0; topic < entries.size(); ++topic) {
    std::span<const std::uint16_t> numbers = entries[topic].ContextNumbers;
    if (numbers.empty()) {
      headers_.push_back("; a topic without a context number\r\n" +
                         std::string(kNamelessTopicLine));
      continue;
    }
    bool fits = true;
    headers_.push_back(names_->HeaderLine(numbers, counter, fits));
    if (!fits) {
      problems_.push_back({topic, "its context numbers do not fit one header line"});
      wantShorter_.insert(numbers.begin(), numbers.end());
    }
  }
  next_ = 0;
  started_ = false;
}

help::ReadResult<bool> SourceRenderer::Next(std::string& into) {
  if (!started_) {
    started_ = true;
    into += Start(helpFileName_);
    return true;
  }
  const std::vector<CatalogEntry>& entries = catalog_->Entries();
  if (next_ >= entries.size()) return false;
  std::size_t topic = next_++;
  help::ReadResult<TopicView> read = file_->ReadTopicAt(entries[topic].Position, record_);
  if (!read) return read.Error();
  if (topic > 0) into += kLineEnd;
  into += headers_[topic];
  into += kLineEnd;
  TopicSourceWriter(topic, read.Value(), *names_, {problems_, wantShorter_, wantNamedBy_}, *room_)
      .Paragraphs(into);
  // Its header is not needed again until the next Restart.
  std::string().swap(headers_[topic]);
  return true;
}

bool SourceRenderer::Rename(int round) {
  if (round >= kMostNamingRounds) return false;
  bool shortened = false;
  for (const auto& [number, shown] : wantNamedBy_) {
    shortened = names_->Need(number, shown) || shortened;
  }
  for (std::uint16_t number : wantShorter_) shortened = names_->Shorten(number) || shortened;
  if (shortened) Restart();
  return shortened;
}

help::ReadResult<std::string> WriteSource(help::HelpFile& file, const TopicCatalog& catalog,
                                          const TopicNames& names, std::string_view helpFileName,
                                          std::vector<SourceProblem>& problems) {
  help::ReadResult<SourceRenderer> prepared =
      SourceRenderer::Prepare(file, catalog, names, helpFileName);
  if (!prepared) return prepared.Error();
  SourceRenderer& renderer = prepared.Value();
  for (int round = 1;; ++round) {
    std::string source;
    for (;;) {
      help::ReadResult<bool> more = renderer.Next(source);
      if (!more) return more.Error();
      if (!more.Value()) break;
    }
    if (!renderer.Rename(round)) {
      problems.insert(problems.end(), renderer.Problems().begin(), renderer.Problems().end());
      return source;
    }
  }
}

}  // namespace kolt
