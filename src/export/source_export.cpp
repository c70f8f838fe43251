// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/source_export.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "export/export_topic.h"
#include "export/source_names.h"
#include "source/source_file.h"

namespace kolt {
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

// The source bytes for one byte of the text: the marks that open before it,
// then the byte itself as the source writes it, with the close of a mark
// that ends after it.
struct Piece {
  std::string Prefix;
  std::string Body;
};

// What rendering a topic found: what no source can give, the numbers whose
// names made a line too long, and the shown texts of its marks.
struct TopicFindings {
  std::vector<SourceProblem>& Problems;
  std::set<std::uint16_t>& WantShorter;
  std::set<std::pair<std::uint16_t, std::string>>& WantNamedBy;
};

class TopicSourceWriter {
 public:
  TopicSourceWriter(std::size_t topic, const TopicView& read, const SourceNames& names,
                    TopicFindings findings)
      : topic_(topic), read_(read), names_(names), findings_(findings), text_(read.Text) {}

  std::string Paragraphs() {
    std::vector<PlacedMark> marks = PlaceMarks();
    std::string out;
    std::int32_t start = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < read_.Paragraphs.size(); ++i) {
      const ParagraphView& paragraph = read_.Paragraphs[i];
      auto end = start + static_cast<std::int32_t>(paragraph.Text.size());
      std::vector<PlacedMark> inside;
      while (next < marks.size() && marks[next].First < end) inside.push_back(marks[next++]);
      if (i > 0 && !paragraph.Text.starts_with('\r') &&
          read_.Paragraphs[i - 1].IsWrapped == paragraph.IsWrapped) {
        Report("paragraph " + std::to_string(i + 1) + " follows one of the same layout " +
               "with no blank line between them");
      }
      if (paragraph.Text.size() > kMostParagraphBytes) {
        Report("paragraph " + std::to_string(i + 1) + " holds more than 4096 bytes");
      }
      out += Paragraph(i, start, end, inside);
      start = end;
    }
    return out;
  }

 private:
  char ByteAt(std::int32_t at) const { return text_[static_cast<std::size_t>(at)]; }

  void Report(std::string reason) { findings_.Problems.push_back({topic_, std::move(reason)}); }

  static std::string Ordinal(std::size_t index) { return std::to_string(index + 1); }

  // A line too long: shorter names for the marks in it may make it fit.
  void WantShorterNames(const std::vector<PlacedMark>& marks, std::int32_t first,
                        std::int32_t end) {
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

  // The pieces of bytes [first, end) of the text, which starts a line.
  std::vector<Piece> Pieces(std::int32_t first, std::int32_t end,
                            const std::vector<PlacedMark>& marks) {
    std::vector<Piece> pieces(static_cast<std::size_t>(end - first) + 1);
    for (const PlacedMark& mark : marks) {
      if (mark.First < first || mark.First > end) continue;
      Piece& opening = pieces[static_cast<std::size_t>(mark.First - first)];
      if (mark.First == mark.End) {
        opening.Prefix += "{" + mark.Close;
      } else {
        opening.Prefix += "{";
      }
    }
    // The mark that shows each byte, if any.
    std::vector<const PlacedMark*> shownBy(pieces.size(), nullptr);
    for (const PlacedMark& mark : marks) {
      for (std::int32_t at = std::max(mark.First, first); at < std::min(mark.End, end); ++at) {
        shownBy[static_cast<std::size_t>(at - first)] = &mark;
      }
    }
    bool pairBefore = false;  // the byte after "{{" is never looked at
    for (std::int32_t at = first; at < end; ++at) {
      Piece& piece = pieces[static_cast<std::size_t>(at - first)];
      if (!piece.Prefix.empty() && pairBefore) {
        Report("a literal \"{\" stands right before a cross-reference at byte " +
               std::to_string(at + 1));
      }
      if (!piece.Prefix.empty()) pairBefore = false;
      const PlacedMark* inside = shownBy[static_cast<std::size_t>(at - first)];
      char byte = text_[static_cast<std::size_t>(at)];
      if (inside != nullptr) {
        piece.Body = byte == '\xFF' && !inside->RawShown ? ' ' : byte;
        if (at + 1 == inside->End) piece.Body += inside->Close;
        pairBefore = false;
      } else if (byte == '{' && !pairBefore) {
        piece.Body = "{{";
        pairBefore = true;
      } else {
        piece.Body = byte;
        pairBefore = false;
      }
    }
    return pieces;
  }

  std::string Paragraph(std::size_t index, std::int32_t start, std::int32_t end,
                        const std::vector<PlacedMark>& marks) {
    std::string out;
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
      return out;
    }
    bool wrapped = read_.Paragraphs[index].IsWrapped;
    char terminator = wrapped ? ' ' : '\r';
    if (ByteAt(end - 1) != terminator) {
      Report("paragraph " + Ordinal(index) + " does not end in its layout's line end");
    }
    if (!wrapped) return out + UnwrappedLines(index, at, end, marks);
    if (TextSlice(text_, at, end).find('\r') != std::string_view::npos) {
      Report("paragraph " + Ordinal(index) +
             " is wrapped and holds a line end, which only ends the lines of one that is not");
    }
    return out + WrappedLines(index, at, end, marks);
  }

  // Lines of an unwrapped paragraph end at its CR bytes, and each must
  // begin with a blank.
  std::string UnwrappedLines(std::size_t index, std::int32_t first, std::int32_t end,
                             const std::vector<PlacedMark>& marks) {
    std::string out;
    for (std::int32_t line = first; line < end;) {
      auto cr = static_cast<std::int32_t>(text_.find('\r', static_cast<std::size_t>(line)));
      if (cr < 0 || cr >= end) cr = end;
      std::vector<Piece> pieces = Pieces(line, cr, marks);
      std::string source;
      for (const Piece& piece : pieces) source += piece.Prefix + piece.Body;
      if (source.empty() || source.front() != ' ') {
        Report("paragraph " + Ordinal(index) + " has an unwrapped line that does not begin " +
               "with a blank");
      }
      if (source.size() > kLongestSourceLine) {
        Report("paragraph " + Ordinal(index) + " has a line longer than 253 bytes");
        WantShorterNames(marks, line, cr);
      }
      out += source;
      out += kLineEnd;
      line = cr + 1;
    }
    return out;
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
  std::string WrappedLines(std::size_t index, std::int32_t first, std::int32_t end,
                           const std::vector<PlacedMark>& marks) {
    std::vector<Piece> pieces = Pieces(first, end, marks);
    auto count = static_cast<std::size_t>(end - first);
    std::vector<std::size_t> before(count + 1, 0);  // source bytes of pieces [0, i)
    for (std::size_t i = 0; i < count; ++i) {
      before[i + 1] = before[i] + pieces[i].Prefix.size() + pieces[i].Body.size();
    }
    auto isBlank = [&](std::size_t i) {
      return ByteAt(first + static_cast<std::int32_t>(i)) == ' ';
    };
    // The first source byte of a line of pieces [from, blank), 0 for none.
    auto firstByte = [&](std::size_t from, std::size_t blank) {
      const std::string& start = from == blank                 ? pieces[blank].Prefix
                                 : pieces[from].Prefix.empty() ? pieces[from].Body
                                                               : pieces[from].Prefix;
      return start.empty() ? '\0' : start.front();
    };
    auto lineLength = [&](std::size_t from, std::size_t blank) {
      return before[blank] - before[from] + pieces[blank].Prefix.size();
    };
    auto canEnd = [&](std::size_t from, std::size_t blank) {
      std::size_t length = lineLength(from, blank);
      char start = firstByte(from, blank);
      return length != 0 && CanStartWrappedLine(start) &&
             !(length == 1 && start == kNamelessTopicLine.front());
    };
    // fits[i]: the text from piece i on, i starting a line, can be cut.
    std::vector<bool> fits(count + 1, false);
    fits[count] = true;
    for (std::size_t from = count; from-- > 0;) {
      if (from > 0 && !isBlank(from - 1)) continue;
      for (std::size_t blank = from; blank < count; ++blank) {
        if (before[blank] - before[from] > kLongestSourceLine) break;
        if (!isBlank(blank) || lineLength(from, blank) > kLongestSourceLine) continue;
        if (fits[blank + 1] && canEnd(from, blank)) {
          fits[from] = true;
          break;
        }
      }
    }
    if (!fits[0]) {
      Report("paragraph " + Ordinal(index) + " has text that no source line can hold at byte " +
             std::to_string(first + 1));
      WantShorterNames(marks, first, end);
    }
    std::string out;
    std::size_t from = 0;
    while (from < count) {
      std::optional<std::size_t> best;
      std::optional<std::size_t> shortBest;
      for (std::size_t blank = from; blank < count; ++blank) {
        if (before[blank] - before[from] > kLongestSourceLine) break;
        std::size_t length = lineLength(from, blank);
        if (!isBlank(blank) || length > kLongestSourceLine) continue;
        if (!canEnd(from, blank) || (fits[0] && !fits[blank + 1])) continue;
        best = blank;
        if (length <= kPreferredLineBytes) shortBest = blank;
      }
      std::size_t blank = shortBest ? *shortBest : best ? *best : count - 1;
      if (!best) {
        // Written as near as it can be: up to the next blank.
        for (std::size_t next = from; next < count; ++next) {
          if (isBlank(next)) {
            blank = next;
            break;
          }
        }
      }
      for (std::size_t i = from; i < blank; ++i) out += pieces[i].Prefix + pieces[i].Body;
      out += pieces[blank].Prefix;
      out += kLineEnd;
      from = blank + 1;
    }
    return out;
  }

  std::size_t topic_;
  const TopicView& read_;
  const SourceNames& names_;
  TopicFindings findings_;
  std::string text_;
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

SourceRenderer::SourceRenderer(help::HelpFile& file, const TopicCatalog& catalog,
                               std::string helpFileName)
    : file_(&file), catalog_(&catalog), helpFileName_(std::move(helpFileName)) {}

help::ReadResult<SourceRenderer> SourceRenderer::Prepare(help::HelpFile& file,
                                                         const TopicCatalog& catalog,
                                                         const TopicNames& names,
                                                         std::string_view helpFileName) {
  SourceRenderer renderer(file, catalog, std::string(helpFileName));
  renderer.names_ = std::make_unique<SourceNames>(catalog);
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
  into += TopicSourceWriter(topic, read.Value(), *names_, {problems_, wantShorter_, wantNamedBy_})
              .Paragraphs();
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
