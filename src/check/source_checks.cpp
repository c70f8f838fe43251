// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/source_checks.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "check/byte_scan.h"
#include "check/line_table.h"
#include "check/name_suggestions.h"
#include "check/source_scan.h"
#include "common/short_string.h"
#include "common/text_encoding.h"
#include "report/console_messages.h"
#include "source/source_file.h"
#include "source/topic_header.h"

namespace kolt::check {
namespace {

// Turns what the byte scan and the source walk recorded into warnings, beyond the errors of kolt
// itself. FindWideEncoding looks at raw bytes alone, CheckBytes works from a ScannedSource, and
// CheckReferences and CheckLines work from a finished SourceWalk. Findings carry byte offsets, and
// the line starts turn these into lines and columns where a message names them. Results are
// appended in the order the checks run, not by offset, so a caller that needs source order has to
// sort them.
std::int32_t Offset(std::size_t value) {
  return static_cast<std::int32_t>(value);
}

std::string Column(const std::vector<std::int32_t>& lineStarts, std::int32_t offset) {
  return std::to_string(PositionAt(lineStarts, offset).Column);
}

// Counts NUL bytes at each position modulo `width` among the first bytes.
std::array<std::size_t, 4> NulPattern(std::string_view head, std::size_t width) {
  std::array<std::size_t, 4> counts{};
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (head[i] == '\0') ++counts[i % width];
  }
  return counts;
}

// Byte-order marks decide first; without one, the share of NUL bytes at each place in a unit does.
// The UTF-32 little-endian mark begins with the two bytes of the UTF-16 one, so it has to be
// tested before it. The marks holding NULs are given their length, since a plain literal would end
// at the first NUL.
std::optional<std::string_view> WideEncodingName(std::string_view bytes) {
  if (bytes.starts_with(std::string_view("\xFF\xFE\0\0", 4))) return "UTF-32 (little-endian)";
  if (bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4))) return "UTF-32 (big-endian)";
  if (bytes.starts_with("\xFF\xFE")) return "UTF-16 (little-endian)";
  if (bytes.starts_with("\xFE\xFF")) return "UTF-16 (big-endian)";
  std::string_view head = bytes.substr(0, kWideEncodingHead);
  std::size_t quads = head.size() / 4;
  // Fewer than eight bytes give too small a sample, so a short source without a byte-order mark is
  // never called wide.
  if (quads < 2) return std::nullopt;
  // Text in the first 128 or 256 characters leaves NUL bytes in fixed places.
  std::array<std::size_t, 4> four = NulPattern(head.substr(0, quads * 4), 4);
  // At least nine tenths, and below, at most one tenth, in whole numbers. A full head of 512 bytes
  // has 128 groups of four: most needs 116 NULs at a place, few allows 12. Below ten groups there
  // is no room for an exception, so the pattern must be perfect.
  auto most = [&](std::size_t count, std::size_t of) { return count * 10 >= of * 9; };
  auto few = [&](std::size_t count, std::size_t of) { return count * 10 <= of; };
  // "A" in little-endian UTF-32 is 41 00 00 00: place 0 holds the letter and places 1 to 3 are
  // NUL. The big-endian test mirrors this, with the letter at place 3.
  if (most(four[1], quads) && most(four[2], quads) && most(four[3], quads) && few(four[0], quads)) {
    return "UTF-32 (little-endian)";
  }
  if (most(four[0], quads) && most(four[1], quads) && most(four[2], quads) && few(four[3], quads)) {
    return "UTF-32 (big-endian)";
  }
  std::size_t pairs = quads * 2;
  std::array<std::size_t, 4> two = NulPattern(head.substr(0, pairs * 2), 2);
  // Here the letter's byte and a NUL alternate. UTF-32 text does not pass this test, as half of
  // its even or odd places would be NUL where few are allowed.
  if (most(two[1], pairs) && few(two[0], pairs)) return "UTF-16 (little-endian)";
  if (most(two[0], pairs) && few(two[1], pairs)) return "UTF-16 (big-endian)";
  return std::nullopt;
}

std::string LineAt(SourceWindow& source, std::int32_t begin, std::int32_t end) {
  return source.Copy(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

// The names a header-like line would define, read as the header reader
// reads them: the words after the keyword that are no "=", number or ",".
std::vector<std::string_view> NamesOfHeaderLike(std::string_view line) {
  std::vector<std::string_view> names;
  // NextWord takes a position counted from 1 and moves it past the word it returns; an empty word
  // means the line has ended.
  std::int16_t position = 1;
  NextWord(line, position);  // "."
  NextWord(line, position);  // the keyword
  // True while words are to be skipped, that is after "=" and after a name, until the next ",".
  // For " .topic A = 5, B" the result is A and B: "5" is skipped and the comma lets B in. The
  // views point into `line`, which must outlive them.
  bool number = false;
  for (std::string_view word = NextWord(line, position); !word.empty();
       word = NextWord(line, position)) {
    if (word == "=") {
      number = true;
    } else if (word == ",") {
      number = false;
    } else if (!number) {
      names.push_back(word);
      number = true;  // what follows the name up to the next "," is ignored
    }
  }
  return names;
}

// Whether a line ends an indented block: empty, a comment, a header line,
// or a line that is not indented by a blank.
bool IsBlockEdge(std::string_view line) {
  // A line of blanks alone is an edge as well, so an example block holds only lines that begin
  // with a blank and have something after it.
  return line.empty() || line.front() != ' ' || line.find_first_not_of(' ') == line.npos;
}

// A header-like line is shown on purpose when it stands in an indented
// example, set apart by empty lines (or the edges of its topic) from the
// text around it, and defines no name that a mark wants and no header gives.
// A header-like line led by a TAB or backspace is inside flowing text and
// always reported, as is one that a line of flowing text directly follows
// or precedes.
bool ShownOnPurpose(SourceWindow& source, const std::vector<std::int32_t>& lineStarts,
                    const std::unordered_set<std::string>& wanted, std::int32_t start) {
  if (source.At(static_cast<std::size_t>(start)) != ' ') return false;
  // Line counts from 1 and the vector from 0. The walks below go outwards from this line, up and
  // then down, to find the whole indented block.
  auto line = static_cast<std::size_t>(PositionAt(lineStarts, start).Line - 1);
  auto lineText = [&](std::size_t index) {
    return LineAt(source, lineStarts[index], LineEndAt(source, lineStarts, lineStarts[index]));
  };
  auto setApart = [&](std::string_view edge) {
    // The blank test comes first and also holds for an empty line, so front() is not called on
    // one. A comment or a header line sets a block apart just as a blank line does.
    return edge.find_first_not_of(' ') == edge.npos || edge.front() == ';' || edge.front() == '.';
  };
  std::size_t first = line;
  while (first > 0 && !IsBlockEdge(lineText(first - 1))) --first;
  // When first is 0 the block reaches the start of the source, which counts as an edge, so there
  // is no line above to look at. The end of the source is handled alike below.
  if (first > 0 && !setApart(lineText(first - 1))) return false;
  std::size_t last = line;
  while (last + 1 < lineStarts.size() && !IsBlockEdge(lineText(last + 1))) ++last;
  if (last + 1 < lineStarts.size() && !setApart(lineText(last + 1))) return false;
  std::string header = lineText(line);
  for (std::string_view name : NamesOfHeaderLike(header)) {
    // `wanted` holds upper-cased names, so the name has to be upper-cased too. A match means that
    // some mark leads nowhere because this line was not read as a header, so it is reported even
    // in a tidy example block.
    if (wanted.contains(UpperCaseAsciiString(name))) return false;
  }
  return true;
}

// The targets of marks that no header defines, upper-cased.
std::unordered_set<std::string> WantedNames(const SourceWalk& walk) {
  std::unordered_set<std::string> wanted;
  for (std::size_t i = 0; i < walk.Marks().size(); ++i) {
    std::string_view target = walk.Target(i);
    // Upper-casing folds different spellings of one target into a single entry.
    if (walk.Definition(target) == nullptr) wanted.insert(UpperCaseAsciiString(target));
  }
  return wanted;
}

}  // namespace

std::optional<Finding> FindWideEncoding(std::string_view bytes) {
  std::optional<std::string_view> name = WideEncodingName(bytes);
  if (!name) return std::nullopt;
  // The empty span at offset 0 places the warning at the start, since it concerns the whole source
  // and not one byte.
  return Warning(0, 0, "wide-encoding",
                 Concat({"the source is ", *name,
                         ": kolt reads bytes, so save it as UTF-8 (or another 8-bit encoding)"}));
}

// Marks the first byte that is no UTF-8 and points to the first UTF-8 character in a note. The
// offsets may come in either order, and only the UTF-8 one needs a line number in the text.
Finding MixedEncodingWarning(const std::vector<std::int32_t>& lineStarts, std::int32_t firstUtf8,
                             std::int32_t firstOther) {
  SourcePosition utf8 = PositionAt(lineStarts, firstUtf8);
  Finding finding =
      Warning(firstOther, firstOther + 1, "mixed-encoding",
              Concat({"this byte is no UTF-8, but the source holds UTF-8 text (line ",
                      std::to_string(utf8.Line), "): one of the two shows wrongly in a viewer"}));
  finding.Notes.push_back({firstUtf8, firstUtf8 + 1, "UTF-8 text here"});
  return finding;
}

namespace {

Finding TabWarning(std::int32_t at) {
  return Warning(at, at + 1, "tab-character",
                 "a TAB character: the viewer shows it as blanks up to the next multiple of 8 "
                 "columns, which an editor may show otherwise");
}

Finding NulWarning(std::int32_t at) {
  return Warning(at, at + 1, "nul-byte", "a NUL byte: kolt stores it as text");
}

// Every line end that kolt, reading CR as the line end, reads otherwise
// than an editor shows it: an LF without its CR, or a CR alone, whose next
// byte kolt drops. Only the lines up to the last of `lineStarts` count.
void CheckLineEnds(const ScannedSource& scanned, const std::vector<std::int32_t>& lineStarts,
                   Findings& found) {
  auto warnLineFeed = [&](std::int32_t start) {
    found.push_back(Warning(start - 1, start, "line-end",
                            "a line feed without a carriage return is text to kolt: it "
                            "reads this line and the next as one"));
  };
  std::size_t first = std::min(scanned.LinesBeforeFirstCr + 1, lineStarts.size());
  for (std::size_t line = 1; line < first; ++line) warnLineFeed(lineStarts[line]);
  // Needs at least one line start; element 0 is always there in an analysis.
  std::int32_t last = lineStarts.back();
  for (std::int32_t start : scanned.AfterLoneLineFeeds) {
    if (start <= last) warnLineFeed(start);
  }
  for (std::int32_t start : scanned.AfterLoneCarriageReturns) {
    if (start > last) continue;
    // Here `start` is already the byte after the lone CR, the one that kolt drops, so the span
    // begins at it and not one before.
    found.push_back(Warning(start, start + 1, "line-end",
                            "kolt drops the byte after a carriage return: this one is lost"));
  }
}

}  // namespace

void CheckBytes(const ScannedSource& scanned, const std::vector<std::int32_t>& lineStarts,
                bool lineFeedEndsLines, Findings& found, EncodingSeen* seen) {
  for (const NotableByte& notable : scanned.TabsAndNuls) {
    found.push_back(notable.Nul ? NulWarning(notable.Offset) : TabWarning(notable.Offset));
  }
  // Handed out whether or not the two are mixed, so that a caller can keep them and judge again
  // later.
  if (seen != nullptr) *seen = EncodingSeen{scanned.FirstUtf8, scanned.FirstOther};
  if (scanned.FirstUtf8 && scanned.FirstOther) {
    found.push_back(MixedEncodingWarning(lineStarts, *scanned.FirstUtf8, *scanned.FirstOther));
  }
  // When a line feed ends lines for kolt too, neither kind of line end is reported.
  if (!lineFeedEndsLines) CheckLineEnds(scanned, lineStarts, found);
}

void CheckBytes(SourceWindow& source, const std::vector<std::int32_t>& lineStarts,
                bool lineFeedEndsLines, Findings& found, EncodingSeen* seen) {
  CheckBytes(ScanSource(source), lineStarts, lineFeedEndsLines, found, seen);
}

namespace {

// The names the walk defined, in the order of their definitions.
std::vector<std::string> DefinedNames(const SourceWalk& walk) {
  std::vector<std::string> names;
  for (const WalkTopic& topic : walk.Topics()) {
    for (const WalkName& name : topic.Names) {
      const WalkName* definition = walk.Definition(name.Name);
      // A name defined more than once appears in several topics, but Definition gives one of them.
      // Comparing the place keeps that one, so a repeated name is listed once.
      if (definition != nullptr && definition->Begin == name.Begin) {
        names.push_back(name.Name);
      }
    }
  }
  return names;
}

// Suggestions for the targets that no header defines, made once for each
// spelling however often it is used.
class TargetSuggestions {
 public:
  explicit TargetSuggestions(const SourceWalk& walk) : walk_(walk) {}

  const std::vector<std::string>& For(std::string_view target) {
    // Built at the first undefined target, so a source whose marks all resolve never collects its
    // names.
    if (!suggester_) suggester_.emplace(DefinedNames(walk_));
    // The key is the exact spelling, so "Foo" and "foo" are worked out separately. The returned
    // reference stays valid while more entries are added, because an unordered_map does not move
    // its elements.
    auto [known, added] = made_.try_emplace(std::string(target));
    if (added) known->second = suggester_->Suggest(target);
    return known->second;
  }

 private:
  const SourceWalk& walk_;
  std::optional<NameSuggester> suggester_;
  std::unordered_map<std::string, std::vector<std::string>> made_;
};

}  // namespace

void CheckMarkTarget(const WalkMark& mark, const std::string& target, const WalkName* definition,
                     std::string_view spelling, const std::vector<std::string>& suggestions,
                     Findings& found) {
  if (definition == nullptr) {
    // An empty target gets this warning and the undefined one below, because kolt itself reports
    // the latter.
    if (target.empty()) {
      found.push_back(Warning(mark.Open, mark.Close + 1, "empty-target",
                              "this mark has no target name: it leads nowhere"));
    }
    found.push_back(Warning(mark.Open, mark.Close + 1, "undefined-reference",
                            ShownMessageText(MessageKind::kUndefinedReference, spelling)));
    // The replacements belong to the undefined-reference finding, which is the last one only until
    // something else is appended. They cover the target without the closing brace.
    for (const std::string& name : suggestions) {
      found.back().Fixes.push_back({mark.TargetBegin(), mark.Close, name});
    }
    return;
  }
  const WalkName& name = *definition;
  // Definition can match a name in other letter case, so only an exact match ends the check
  // without a finding.
  if (name.Name == target) return;
  found.push_back(Warning(
      mark.TargetBegin(), mark.Close, "reference-case",
      Concat({"\"", target, "\" refers to \"", name.Name, "\", written with other letter case"})));
  found.back().Notes.push_back(
      {name.Begin, name.End, Concat({"\"", name.Name, "\" is defined here"})});
  // Without a colon the target is the shown text too: a fix would change it.
  if (mark.Colon >= 0) found.back().Fixes.push_back({mark.TargetBegin(), mark.Close, name.Name});
}

// Takes the walk as mutable because looking up an undefined target may add it to the walk's
// reference table, whose entry supplies the spelling for the message.
void CheckReferences(SourceWalk& walk, bool unreferenced, Findings& found) {
  std::unordered_set<std::string> referenced;
  TargetSuggestions suggestions(walk);
  for (std::size_t i = 0; i < walk.Marks().size(); ++i) {
    const WalkMark& mark = walk.Marks()[i];
    std::string target(walk.Target(i));
    const WalkName* definition = walk.Definition(target);
    if (definition == nullptr) {
      const ReferenceEntry& entry = walk.References().FindOrAddReference(target);
      CheckMarkTarget(mark, target, nullptr, entry.Name, suggestions.For(target), found);
      continue;
    }
    // Upper-cased on both sides, so a mark that differs from the header only in letter case still
    // counts as a reference.
    if (unreferenced) referenced.insert(UpperCaseAsciiString(target));
    CheckMarkTarget(mark, target, definition, {}, {}, found);
  }
  if (!unreferenced) return;
  for (const WalkTopic& topic : walk.Topics()) {
    for (const WalkName& name : topic.Names) {
      if (referenced.contains(UpperCaseAsciiString(name.Name))) continue;
      found.push_back(Warning(name.Begin, name.End, "unreferenced-topic",
                              Concat({"no mark refers to \"", name.Name, "\""})));
    }
  }
}

void CheckLines(SourceWindow& source, const std::vector<std::int32_t>& lineStarts,
                const SourceWalk& walk, Findings& found) {
  for (std::int32_t start : walk.CutLines()) {
    // With the 253 bytes the message names and a line starting at 0, cut is 253 (column 254), the
    // bytes at 253 and 254 are lost, and rest is 255 (column 256).
    std::int32_t cut = start + Offset(kLongestSourceLine);
    std::int32_t rest = cut + 2;
    std::int32_t lineEnd = LineEndAt(source, lineStarts, cut);
    std::string text =
        Concat({"kolt reads 253 bytes of a line: the bytes from here (column ",
                Column(lineStarts, cut), ") to column ", Column(lineStarts, cut + 1), " are lost"});
    // Three cases follow from where the line ends. With the numbers above, an end at 300 leaves
    // bytes that become a line of their own; an end at 255 loses two bytes and nothing more; an
    // end at 254 means that the second lost byte is the line end, which joins the next line to
    // this one.
    if (rest < lineEnd) {
      text += Concat({", and the rest, from column ", Column(lineStarts, rest),
                      ", is read as a line of its own"});
      bool restIndented = source.At(static_cast<std::size_t>(rest)) == ' ';
      bool indented = source.At(static_cast<std::size_t>(start)) == ' ';
      // The first case that fits is the one told, so the comment case takes precedence over a rest
      // that begins with "." or a blank.
      if (source.At(static_cast<std::size_t>(start)) == ';') {
        text += " (text, not part of the comment)";
      } else if (source.At(static_cast<std::size_t>(rest)) == '.') {
        text += " (a header line)";
      } else if (restIndented != indented) {
        text += restIndented ? " (indented: a paragraph of its own, not wrapped)"
                             : " (not indented: a wrapped paragraph of its own)";
      }
    } else if (rest > lineEnd) {
      text += ", the line end with them: the next line is read as part of this one";
    }
    // The span stops at the line end, so it covers one byte when the line end is among the lost
    // bytes.
    found.push_back(Warning(cut, std::min(cut + 2, lineEnd), "line-too-long", std::move(text)));
    // A mark whose "{" is kept and whose "}" is not.
    std::string kept = source.Copy(static_cast<std::size_t>(start), kLongestSourceLine);
    // Only the last "{" can still be open at the cut. The warning also needs a "}" further on in
    // the same line; without one the limit is not what broke the mark.
    std::size_t open = kept.rfind('{');
    if (open != std::string_view::npos && kept.find('}', open) == std::string_view::npos &&
        source.View(static_cast<std::size_t>(cut), static_cast<std::size_t>(lineEnd - cut))
                .find('}') != std::string_view::npos) {
      std::int32_t at = start + Offset(open);
      found.push_back(Warning(at, at + 1, "cut-mark",
                              "the line limit cuts this mark: its \"}\" is beyond column 253"));
    }
  }
  if (std::optional<std::int32_t> last = walk.DroppedLastLine()) {
    std::int32_t end = LineEndAt(source, lineStarts, *last);
    found.push_back(
        Warning(*last, end, "last-line-dropped",
                std::string("the last line has no line end, so kolt drops it: ") +
                    (walk.DroppedLastLineIsHeader() ? "a header line" : "it starts a paragraph") +
                    " that is read when the source has already ended"));
  }
  std::unordered_set<std::string> wanted;
  // Skipped when there is nothing to judge, since it goes through all the marks.
  if (!walk.HeaderLikeLines().empty()) wanted = WantedNames(walk);
  for (std::int32_t start : walk.HeaderLikeLines()) {
    if (ShownOnPurpose(source, lineStarts, wanted, start)) continue;
    std::int32_t end = LineEndAt(source, lineStarts, start);
    found.push_back(Warning(start, end, "header-like-line",
                            "this line looks like a topic header, but kolt reads it as text: a "
                            "header starts with \".TOPIC\" in the first column"));
    std::string line = LineAt(source, start, end);
    // The note leaves out what stands before the dot: for "  .topic A" dot is 2, so it begins two
    // bytes into the line and shows ".topic A".
    auto dot = Offset(line.find('.'));
    found.back().Notes.push_back(
        {start + dot, end,
         Concat({"to start a topic here, write the header from the first column: \"",
                 line.substr(static_cast<std::size_t>(dot)), "\""})});
  }
  if (std::optional<std::int32_t> lost = walk.LostFirstLine()) {
    found.push_back(Warning(*lost, LineEndAt(source, lineStarts, *lost), "lost-line",
                            "the first line of the source is no topic header: kolt reads it as "
                            "one and drops it, and the text after it has no topic name"));
  }
  // After an error the walk has lost names that kolt never gets to read.
  if (walk.SawError()) return;
  bool anyTopic = !walk.Topics().empty();
  // A source may have topics without a single name, from text before any header, so this is tested
  // apart from having no topics; only one of the two warnings is given.
  bool anyName = std::any_of(walk.Topics().begin(), walk.Topics().end(),
                             [](const WalkTopic& topic) { return !topic.Names.empty(); });
  if (!anyTopic) {
    found.push_back(Warning(0, 0, "no-topic", "the source holds no topic: the help file is empty"));
  } else if (!anyName) {
    found.push_back(Warning(0, 0, "empty-index",
                            "no topic has a name: the help file's index is empty, so nothing "
                            "in it can be shown"));
  }
}

}  // namespace kolt::check
