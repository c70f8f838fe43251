// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "po/po_translation.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "common/short_string.h"
#include "po/paragraph_fill.h"
#include "source/mark_scanner.h"

namespace kolt {
namespace {

// Compares a PO catalogue with a source's paragraphs and then puts the translations into the
// source. ReviewTranslations pairs each paragraph with an entry by context and text; it returns
// findings, counts and two lists, EntryOf and StateOf, that run parallel to the paragraphs.
// TranslateSource walks those lists, so it needs the same paragraphs and a catalogue that is still
// in place, as EntryOf points to its entries. It does not look at the findings, so a caller has to
// test HasErrors first.
constexpr TranslationRule kRules[] = {
    {"duplicate-entry", true, "a second entry for a message that has one"},
    {"end-of-source", true, "a first line that is byte 26 alone, which ends the source"},
    {"header-or-comment", true,
     "a wrapped text that starts with '.' or ';', a header or a comment"},
    {"line-break", true, "a carriage return, or a line feed in a wrapped paragraph"},
    {"line-too-long", true, "a line, or a word of a wrapped text, over the 253 bytes a line holds"},
    {"mark-added", true, "a mark to a topic that the original has no mark to"},
    {"mark-removed", true, "no mark to a topic that the original has a mark to"},
    {"no-leading-blank", true,
     "a wrapped text that starts with a blank, or an unwrapped line that does not"},
    {"other-source", true, "no entry matches the source: a translation of another source"},
    {"unclosed-mark", true, "a '{' that no '}' closes on its line"},
    {"unencodable", true, "a character that the source's encoding has no byte for"},
    {"unmatched-entry", false, "an entry that matches no paragraph: the original changed, or went"},
};

using EntryKey = std::pair<std::string_view, std::string_view>;

// The key holds views and not copies, so the entry must outlive it.
EntryKey KeyOf(const PoEntry& entry) {
  return {entry.Context, entry.Id};
}

// The targets of the text's marks, in order; none when a mark is left open.
std::optional<std::vector<std::string>> MarkTargets(std::string_view text, bool wrapped) {
  std::vector<std::string> targets;
  // A mark closes on its own line: an unwrapped text is scanned line by line.
  std::size_t start = 0;
  // The test is <= so that an empty last line gets its turn too; after the last line start is size
  // + 1, which ends the loop. A wrapped text takes a single pass.
  while (start <= text.size()) {
    std::size_t end = wrapped ? text.size() : std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, end - start);
    MarkScanner scanner(line);
    while (std::optional<ScannedMark> mark = scanner.Next()) {
      if (mark->Syntax == MarkSyntax::kUnterminated) return std::nullopt;
      if (mark->Syntax != MarkSyntax::kMark) continue;
      // With a colon the target is what follows it, otherwise all that stands between the braces:
      // "{the keys:keys}" and "{keys}" both lead to "keys".
      std::string_view target = mark->Colon == std::string_view::npos
                                    ? line.substr(mark->Open + 1, mark->Close - mark->Open - 1)
                                    : line.substr(mark->Colon + 1, mark->Close - mark->Colon - 1);
      targets.emplace_back(target);
    }
    start = end + 1;
  }
  return targets;
}

// Orders names without regard to the case of ASCII letters, so the multiset in CheckTranslation
// finds "Index" when asked for "INDEX".
struct FoldedLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return UpperCaseAsciiString(a) < UpperCaseAsciiString(b);
  }
};

std::string Quoted(std::string_view text) {
  return JoinString({"\"", text, "\""});
}

// What the translation would break, compared with its original.
void CheckTranslation(const SourceParagraph& paragraph, const PoEntry& entry,
                      std::vector<TranslationFinding>& findings) {
  // Must not be empty, as front() is called on it below. ReviewTranslations ensures this by
  // calling only for translated entries.
  const std::string& text = entry.Translation;
  const int line = entry.TranslationLine;
  auto error = [&](std::string_view rule, std::string message) {
    findings.push_back(TranslationFinding{rule, true, line, std::move(message)});
  };
  // When the original itself leaves a mark open there is no list to compare with, and the marks
  // are not compared at all.
  std::optional<std::vector<std::string>> before = MarkTargets(paragraph.Text, paragraph.Wrapped);
  std::optional<std::vector<std::string>> after = MarkTargets(text, paragraph.Wrapped);
  if (!after) {
    error("unclosed-mark",
          "a '{' opens a mark that no '}' closes on its line (write '{{' for a brace)");
  } else if (before) {
    // Names are the same whatever their letter case, as kolt reads them.
    std::multiset<std::string, FoldedLess> originals(before->begin(), before->end());
    // Each mark of the translation uses up one equal mark of the original, so numbers count but
    // order does not. Original marks a, a, b against a, b, c leave one a, reported as removed, and
    // c, reported as added.
    std::vector<std::string> onlyAfter;
    for (const std::string& target : *after) {
      auto found = originals.find(target);
      if (found == originals.end()) {
        onlyAfter.push_back(target);
      } else {
        originals.erase(found);
      }
    }
    std::vector<std::string> onlyBefore(originals.begin(), originals.end());
    for (const std::string& target : onlyBefore) {
      error("mark-removed", JoinString({"the translation has no mark to ", Quoted(target),
                                        ", which the original has"}));
    }
    for (const std::string& target : onlyAfter) {
      error("mark-added", JoinString({"the translation has a mark to ", Quoted(target),
                                      ", which the original has not"}));
    }
  }
  if (text.find('\r') != std::string::npos) {
    error("line-break", "the translation holds a carriage return, which ends a source line");
  }
  if (text == "\x1a" || text.starts_with("\x1a\n")) {
    error("end-of-source",
          "the translation's first line is byte 26 alone, which reads as the end of the source");
  }
  if (paragraph.Wrapped) {
    if (text.front() == ' ')
      error("no-leading-blank", "a wrapped paragraph's text may not start with a blank");
    if (text.front() == '.')
      error("header-or-comment", "the translation starts with '.', which would make a header");
    if (text.front() == ';')
      error("header-or-comment", "the translation starts with ';', which would make a comment");
    if (text.find('\n') != std::string::npos) {
      error("line-break",
            "a wrapped paragraph's translation has a line feed; kolt fills the lines itself");
    }
    std::size_t tooLong = 0;
    // A trial fill at the greatest width a line may have; the lines are thrown away. An empty
    // result means that a word does not fit, and tooLong then holds its offset counted from 0,
    // hence the + 1 in the message.
    if (FillWrappedText(text, kLongestFilledLine, tooLong).empty()) {
      error("line-too-long", JoinString({"a word at byte ", std::to_string(tooLong + 1),
                                         " is longer than the 253 bytes a line holds"}));
    }
    // The checks below are for unwrapped text, where each line stands as the translator wrote it.
    return;
  }
  std::size_t start = 0;
  int number = 1;
  while (start <= text.size()) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view piece = std::string_view(text).substr(start, end - start);
    std::string where = JoinString({"line ", std::to_string(number), " of the translation"});
    if (piece.empty() || piece.front() != ' ') {
      error(
          "no-leading-blank",
          where + " does not start with a blank, so it would not stay in this unwrapped paragraph");
    }
    // Counts bytes as the text stands, which is why PoRun puts the catalogue into the source's
    // encoding before the review.
    if (piece.size() > kLongestFilledLine) {
      error("line-too-long",
            where + " has " + std::to_string(piece.size()) + " bytes; a line holds 253");
    }
    start = end + 1;
    ++number;
  }
}

// Puts the line end between the lines but not after the last one, as TranslateSource goes on
// copying from the source right behind the paragraph's last line.
std::string LinesOf(const std::vector<std::string>& lines, std::string_view end) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += end;
    joined += lines[i];
  }
  return joined;
}

// Only a count of 1 takes the singular, so 0 gives "0 translated messages".
std::string PluralOf(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

// The span refers to a constant table and stays valid for the whole program. The checks repeat the
// ids and severities as literals, so a change in the table has to be made there too.
std::span<const TranslationRule> TranslationRules() {
  return kRules;
}

void SortFindings(std::vector<TranslationFinding>& findings) {
  std::stable_sort(
      findings.begin(), findings.end(),
      [](const TranslationFinding& a, const TranslationFinding& b) { return a.Line < b.Line; });
}

bool TranslationReview::HasErrors() const {
  return std::any_of(Findings.begin(), Findings.end(),
                     [](const TranslationFinding& finding) { return finding.IsError; });
}

// Works in three passes: index the entries by key, match and check the paragraphs, then report the
// entries that no paragraph used. The result points into the catalogue, which must outlive it
// unchanged.
TranslationReview ReviewTranslations(const SourceParagraphs& paragraphs, const PoCatalog& catalog) {
  TranslationReview review;
  std::map<EntryKey, const PoEntry*> entries;
  for (const PoEntry& entry : catalog.Entries) {
    // Header and plural entries take no part: they match no paragraph and are not reported as
    // unmatched either.
    if (entry.IsHeader() || entry.HasPlural) continue;
    // The first entry for a key stays in the map; a later one yields a finding and is otherwise
    // ignored.
    auto [place, added] = entries.try_emplace(KeyOf(entry), &entry);
    if (!added) {
      review.Findings.push_back({"duplicate-entry", true, entry.Line,
                                 "a second entry for this message; the first is at line " +
                                     std::to_string(place->second->Line)});
    }
  }
  std::map<EntryKey, bool> used;
  std::map<EntryKey, bool> counted;
  std::map<std::string_view, bool> contexts;
  for (const SourceParagraph& paragraph : paragraphs.Paragraphs) {
    contexts[paragraph.Context] = true;
    EntryKey key{paragraph.Context, paragraph.Text};
    auto found = entries.find(key);
    const PoEntry* entry = found == entries.end() ? nullptr : found->second;
    EntryState state = EntryState::kUntranslated;
    // An entry with an empty translation counts as untranslated even when it is marked fuzzy.
    if (entry != nullptr && !entry->Translation.empty()) {
      state = entry->Fuzzy ? EntryState::kFuzzy : EntryState::kTranslated;
    }
    // Pushed before the test for repeats below, so that both lists keep one element for each
    // paragraph and share its index.
    review.EntryOf.push_back(entry);
    review.StateOf.push_back(state);
    if (entry != nullptr) used[key] = true;
    // Equal paragraphs of one topic are one message: three of them add 1 to the counts, and their
    // translation is checked once.
    if (!counted.try_emplace(key, true).second) continue;
    if (state == EntryState::kTranslated) {
      ++review.Counts.Translated;
      // A translation equal to the original cannot break anything new, and TranslateSource leaves
      // such a paragraph as it is.
      if (entry->Translation != paragraph.Text)
        CheckTranslation(paragraph, *entry, review.Findings);
    } else if (state == EntryState::kFuzzy) {
      ++review.Counts.Fuzzy;
    } else {
      ++review.Counts.Untranslated;
    }
  }
  std::size_t unmatched = 0;
  for (const auto& [key, entry] : entries) {
    if (used.contains(key)) continue;
    ++unmatched;
    std::string text = contexts.contains(key.first)
                           ? JoinString({"no paragraph of topic ", Quoted(key.first),
                                         " has this original (it changed, or went)"})
                           : JoinString({"no topic is named ", Quoted(key.first)});
    review.Findings.push_back({"unmatched-entry", false, entry->Line, text});
  }
  // Fires only when not a single entry was used. An empty catalogue or a source without paragraphs
  // gives no ground for the judgement, so neither is reported.
  if (!entries.empty() && unmatched == entries.size() && !paragraphs.Paragraphs.empty()) {
    review.Findings.push_back(
        {"other-source", true, 0,
         JoinString({"none of its ", std::to_string(entries.size()), " entries matches any of the ",
                     std::to_string(review.Counts.Total()),
                     " messages of the source: is it the translation of another source?"})});
  }
  // The findings were made in the order of the paragraphs and then of the map's keys, not of the
  // PO file's lines.
  SortFindings(review.Findings);
  return review;
}

std::string TranslateSource(std::string_view source, const SourceParagraphs& paragraphs,
                            const TranslationReview& review) {
  std::string translated;
  // Room for a quarter more than the source, 1250 bytes for 1000, to save reallocations; the
  // string still grows beyond it when needed.
  translated.reserve(source.size() + source.size() / 4);
  // The offset of the first source byte not yet handled. For a translated paragraph at bytes 100
  // to 149, bytes 0 to 99 are copied, the translation is added and this becomes 150. The
  // paragraphs must therefore come in source order, or the unsigned difference below would wrap.
  std::size_t copied = 0;
  for (std::size_t i = 0; i < paragraphs.Paragraphs.size(); ++i) {
    const SourceParagraph& paragraph = paragraphs.Paragraphs[i];
    const PoEntry* entry = review.EntryOf[i];
    // The state is tested first because entry may be null for an untranslated paragraph. Skipped
    // paragraphs are copied later, together with the text around them.
    if (review.StateOf[i] != EntryState::kTranslated || entry->Translation == paragraph.Text) {
      continue;
    }
    const SourceLineSpan& first = paragraph.Lines.front();
    const SourceLineSpan& last = paragraph.Lines.back();
    translated.append(source.substr(copied, first.Start - copied));
    if (paragraph.Wrapped) {
      // The new text is filled to the longest line of the original paragraph: lines of 60, 72 and
      // 31 bytes give a width of 72.
      std::size_t width = 0;
      for (const SourceLineSpan& line : paragraph.Lines) width = std::max(width, line.Length);
      std::size_t tooLong = 0;
      translated +=
          LinesOf(FillWrappedText(entry->Translation, width, tooLong), paragraphs.LineEnd);
    } else {
      std::string lines = entry->Translation;
      std::string joined;
      // The PO text separates lines with a bare line feed, so each one is replaced by the line end
      // that the source uses.
      for (char c : lines) {
        if (c == '\n') {
          joined += paragraphs.LineEnd;
        } else {
          joined += c;
        }
      }
      translated += joined;
    }
    copied = last.Start + last.Length;
  }
  // Copies what follows the last replaced paragraph, which is the whole source when none was
  // replaced.
  translated.append(source.substr(copied));
  return translated;
}

// The translated count is given even when it is 0, the others only above 0: "0 translated
// messages, 3 untranslated messages."
std::string StatisticsLine(const TranslationCounts& counts) {
  std::string line = PluralOf(counts.Translated, "translated message", "translated messages");
  if (counts.Fuzzy > 0)
    line += JoinString({", ", PluralOf(counts.Fuzzy, "fuzzy translation", "fuzzy translations")});
  if (counts.Untranslated > 0) {
    line += JoinString(
        {", ", PluralOf(counts.Untranslated, "untranslated message", "untranslated messages")});
  }
  return line + ".";
}

}  // namespace kolt
