// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/source_export.h"

#include <algorithm>
#include <optional>

#include "common/short_string.h"
#include "export/export_topic.h"
#include "source/predefined_contexts.h"
#include "source/source_file.h"

namespace kolt {
namespace {

constexpr std::size_t kPreferredLineBytes = 78;
constexpr std::size_t kMostParagraphBytes = 4096;
constexpr std::string_view kLineEnd = "\r\n";
// A line of byte 26 alone ends a topic and, read as the next topic's first
// line, begins one without names.
constexpr std::string_view kNamelessTopicLine = "\x1A";

bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string MadeName(std::uint16_t number) {
  return JoinString({"T", std::to_string(number)});
}

// A shorter made name, for a topic whose names would not fit one header
// line: the number in base 36 after an underscore.
std::string ShortMadeName(std::uint16_t number) {
  std::string digits;
  do {
    digits.insert(digits.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[number % 36]);
    number = static_cast<std::uint16_t>(number / 36);
  } while (number != 0);
  return "_" + digits;
}

// A cross-reference as a mark around bytes [First, End) of the topic's text.
struct PlacedMark {
  std::int32_t First = 0;
  std::int32_t End = 0;
  std::string Close;  // what follows the shown text: ":Name}", or "}" when the text names it
};

// The source bytes for one byte of the text: the marks that open before it,
// then the byte itself as the source writes it, with the close of a mark
// that ends after it.
struct Piece {
  std::string Prefix;
  std::string Body;
};

class TopicSourceWriter {
 public:
  TopicSourceWriter(std::size_t topic, const help::Topic& read, const SourceWriter& writer,
                    std::vector<SourceProblem>& problems)
      : topic_(topic), read_(read), writer_(writer), problems_(problems), text_(read.Text()) {}

  std::string Paragraphs() {
    std::vector<PlacedMark> marks = PlaceMarks();
    std::string out;
    std::int32_t start = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < read_.Paragraphs.size(); ++i) {
      const help::Paragraph& paragraph = read_.Paragraphs[i];
      auto end = start + static_cast<std::int32_t>(paragraph.Text.size());
      std::vector<PlacedMark> inside;
      while (next < marks.size() && marks[next].First < end) inside.push_back(marks[next++]);
      if (i > 0 && !paragraph.Text.starts_with('\r') &&
          read_.Paragraphs[i - 1].Wrapped == paragraph.Wrapped) {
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

  void Report(std::string reason) { problems_.push_back({topic_, std::move(reason)}); }

  static std::string Ordinal(std::size_t index) { return std::to_string(index + 1); }

  // Checks each cross-reference against what a mark can show and where it
  // can stand; one that cannot be a mark is reported and left out.
  std::vector<PlacedMark> PlaceMarks() {
    std::vector<PlacedMark> marks;
    std::int32_t previousEnd = 0;
    auto textSize = static_cast<std::int32_t>(text_.size());
    for (std::size_t j = 0; j < read_.CrossReferences.size(); ++j) {
      const help::CrossReference& reference = read_.CrossReferences[j];
      std::int32_t first = reference.Offset - 1;
      std::int32_t end = first + reference.Length;
      std::string problem = MarkProblem(first, end, previousEnd, textSize);
      if (!problem.empty()) {
        Report("cross-reference " + Ordinal(j) + " " + problem);
        continue;
      }
      previousEnd = end;
      marks.push_back({first, end, Close(reference, first, end, j)});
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
    if (first == end) {
      if (ByteAt(first) == '\r' && (first == 0 || ByteAt(first - 1) == '\r')) {
        return "stands on a blank line";
      }
      return {};
    }
    if (shown.find_first_of(" \r") != std::string_view::npos) {
      return "shows a blank or a line end, which a mark shows as a blank of its own";
    }
    if (shown.find_first_of("}:") != std::string_view::npos) {
      return "shows a \"}\" or \":\", which would end its mark";
    }
    if (shown.front() == '{') return "shows \"{\" first, which a mark cannot begin with";
    return {};
  }

  // A mark names its target after a colon, or by its shown text alone
  // where that is the name: for a target never defined, any shown text that
  // no header defines ("{}" shows and names nothing).
  std::string Close(const help::CrossReference& reference, std::int32_t first, std::int32_t end,
                    std::size_t j) {
    std::string shown(TextSlice(text_, first, end));
    std::replace(shown.begin(), shown.end(), '\xFF', ' ');
    if (!reference.Resolved()) {
      return shown.empty() || !writer_.Defines(shown) ? "}" : ":}";
    }
    if (!writer_.NameOf(reference.Target).empty()) {
      const std::string& name = writer_.NameOf(reference.Target);
      if (!shown.empty() && UpperCaseAsciiString(shown) == UpperCaseAsciiString(name)) return "}";
      return ":" + name + "}";
    }
    Report("cross-reference " + Ordinal(j) + " leads to context number " +
           std::to_string(reference.Target) + ", which no topic has");
    return ":}";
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
        piece.Body = byte == '\xFF' ? ' ' : byte;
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
    while (at < end && text_[static_cast<std::size_t>(at)] == '\r') {
      out += kLineEnd;
      ++at;
    }
    if (at == end) {
      Report("paragraph " + Ordinal(index) + " holds no line");
      return out;
    }
    bool wrapped = read_.Paragraphs[index].Wrapped;
    char terminator = wrapped ? ' ' : '\r';
    if (text_[static_cast<std::size_t>(end - 1)] != terminator) {
      Report("paragraph " + Ordinal(index) + " does not end in its layout's line end");
    }
    if (wrapped) return out + WrappedLines(index, at, end, marks);
    return out + UnwrappedLines(index, at, end, marks);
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
      }
      out += source;
      out += kLineEnd;
      line = cr + 1;
    }
    return out;
  }

  // Whether a line of a wrapped paragraph may begin with the byte: one that
  // begins another layout, a header or a comment may not.
  static bool CanStartWrappedLine(char first) {
    return first != ' ' && first != '.' && first != ';';
  }

  // Lines of a wrapped paragraph may end at any of its blanks: each line is
  // cut at the last blank that keeps it within 78 bytes, or 253 where no
  // such blank can end it.
  std::string WrappedLines(std::size_t index, std::int32_t first, std::int32_t end,
                           const std::vector<PlacedMark>& marks) {
    std::vector<Piece> pieces = Pieces(first, end, marks);
    auto count = static_cast<std::size_t>(end - first);
    std::vector<std::size_t> before(count + 1, 0);  // source bytes of pieces [0, i)
    for (std::size_t i = 0; i < count; ++i) {
      before[i + 1] = before[i] + pieces[i].Prefix.size() + pieces[i].Body.size();
    }
    auto lineSource = [&](std::size_t from, std::size_t blank) {
      std::string source;
      for (std::size_t i = from; i < blank; ++i) source += pieces[i].Prefix + pieces[i].Body;
      return source + pieces[blank].Prefix;
    };
    // The first source byte of a line of pieces [from, blank), 0 for none.
    auto firstByte = [&](std::size_t from, std::size_t blank) {
      const std::string& start = from == blank                 ? pieces[blank].Prefix
                                 : pieces[from].Prefix.empty() ? pieces[from].Body
                                                               : pieces[from].Prefix;
      return start.empty() ? '\0' : start.front();
    };
    std::string out;
    std::size_t from = 0;
    while (from < count) {
      std::optional<std::size_t> best;
      std::optional<std::size_t> shortBest;
      for (std::size_t blank = from; blank < count; ++blank) {
        if (text_[static_cast<std::size_t>(first) + blank] != ' ') continue;
        std::size_t length = before[blank] - before[from] + pieces[blank].Prefix.size();
        if (length > kLongestSourceLine) break;
        bool last = blank + 1 == count;
        char start = firstByte(from, blank);
        if (length == 0 || !CanStartWrappedLine(start)) continue;
        if (length == 1 && start == kNamelessTopicLine.front()) continue;
        if (!last && !CanStartWrappedLine(firstByte(blank + 1, count))) continue;
        best = blank;
        if (length <= kPreferredLineBytes) shortBest = blank;
      }
      std::size_t blank = shortBest ? *shortBest : best ? *best : count - 1;
      if (!best) {
        Report("paragraph " + Ordinal(index) + " has text that no source line can hold at byte " +
               std::to_string(first + static_cast<std::int32_t>(from) + 1));
        std::size_t next = text_.find(' ', static_cast<std::size_t>(first) + from);
        if (next != std::string::npos && next < static_cast<std::size_t>(end)) {
          blank = next - static_cast<std::size_t>(first);
        }
      }
      out += lineSource(from, blank);
      out += kLineEnd;
      from = blank + 1;
    }
    return out;
  }

  std::size_t topic_;
  const help::Topic& read_;
  const SourceWriter& writer_;
  std::vector<SourceProblem>& problems_;
  std::string text_;
};

}  // namespace

bool IsWritableTopicName(std::string_view name) {
  if (name.empty()) return false;
  if (name.size() == 1) {
    char c = name.front();
    return c != ' ' && c != '\b' && c != '\r' && c != '}';
  }
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return IsWordByte(static_cast<unsigned char>(c)); });
}

SourceWriter::SourceWriter(const TopicCatalog& catalog, const TopicNames& names) {
  auto give = [&](std::uint16_t number, std::string name) {
    while (defined_.contains(UpperCaseAsciiString(name))) name += "_";
    defined_.insert(UpperCaseAsciiString(name));
    names_[number] = name;
  };
  // The names given first, then those the cross-references show, so that a
  // made name steps aside for them.
  for (const auto* known : {&names, &catalog.ShownNames()}) {
    for (const CatalogEntry& entry : catalog.Entries()) {
      for (std::uint16_t number : entry.ContextNumbers) {
        auto named = known->find(number);
        if (names_.contains(number) || named == known->end()) continue;
        if (!IsWritableTopicName(named->second) || Defines(named->second)) continue;
        give(number, named->second);
      }
    }
  }
  for (const CatalogEntry& entry : catalog.Entries()) {
    for (std::uint16_t number : entry.ContextNumbers) {
      if (!names_.contains(number)) give(number, MadeName(number));
    }
  }
  for (const CatalogEntry& entry : catalog.Entries()) {
    if (HeaderLine(entry.ContextNumbers, true).size() <= kLongestSourceLine) continue;
    for (std::uint16_t number : entry.ContextNumbers) {
      defined_.erase(UpperCaseAsciiString(names_[number]));
      give(number, ShortMadeName(number));
    }
  }
}

bool SourceWriter::Defines(std::string_view name) const {
  return defined_.contains(UpperCaseAsciiString(name));
}

const std::string& SourceWriter::NameOf(std::uint16_t contextNumber) const {
  static const std::string kNone;
  auto named = names_.find(contextNumber);
  return named == names_.end() ? kNone : named->second;
}

std::string SourceWriter::Start(std::string_view helpFileName) const {
  std::string shown(helpFileName);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return "; Help source written by kolt-export from " + shown + ".\r\n" +
         "; kolt compiles it into a help file of the same bytes.\r\n\r\n";
}

// A name whose number follows the one before it is numbered by kolt's
// counter and needs no "=": that keeps long lists of names on one line.
std::string SourceWriter::HeaderLine(const std::vector<std::uint16_t>& numbers,
                                     bool compact) const {
  std::string line = ".topic ";
  std::optional<std::uint16_t> previous;
  for (std::uint16_t number : numbers) {
    const std::string& name = NameOf(number);
    if (previous) line += compact ? "," : ", ";
    line += name;
    bool counted = previous && static_cast<std::uint16_t>(*previous + 1) == number &&
                   !LookUpPredefined(name).has_value();
    if (!counted) line.append(compact ? "=" : " = ").append(std::to_string(number));
    previous = number;
  }
  return line;
}

std::string SourceWriter::WriteTopic(std::size_t topic, const help::Topic& read,
                                     std::vector<SourceProblem>& problems) const {
  std::string out = topic == 0 ? "" : "\r\n";
  if (read.ContextNumbers.empty()) {
    out += "; a topic without a context number\r\n";
    out += kNamelessTopicLine;
  } else {
    std::string header = HeaderLine(read.ContextNumbers, false);
    if (header.size() > kLongestSourceLine) header = HeaderLine(read.ContextNumbers, true);
    if (header.size() > kLongestSourceLine) {
      problems.push_back({topic, "its context numbers do not fit one header line"});
    }
    out += header;
  }
  out += kLineEnd;
  out += TopicSourceWriter(topic, read, *this, problems).Paragraphs();
  return out;
}

help::Result<bool> WriteSource(help::HelpFile& file, const TopicCatalog& catalog,
                               const TopicNames& names, std::string_view helpFileName,
                               std::ostream& out, std::vector<SourceProblem>& problems) {
  SourceWriter writer(catalog, names);
  out << writer.Start(helpFileName);
  if (SourceWriter::NeedsOneTopic(catalog)) {
    problems.push_back({0, "the help file holds no topic, and kolt always writes one"});
  }
  for (std::size_t topic = 0; topic < catalog.Entries().size(); ++topic) {
    help::Result<help::Topic> read = file.TopicAt(catalog.Entries()[topic].Position);
    if (!read) return read.Error();
    out << writer.WriteTopic(topic, read.Value(), problems);
  }
  return true;
}

}  // namespace kolt
