// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PO_PO_TRANSLATION_H_
#define KOLT_PO_PO_TRANSLATION_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "po/po_catalog.h"
#include "po/source_paragraphs.h"

namespace kolt {

// What a PO file says of one paragraph of the source.
enum class EntryState { kTranslated, kFuzzy, kUntranslated };

// A kind of problem that check reports, named in its SARIF and JSON output.
struct TranslationRule {
  std::string_view Id;
  bool IsError;
  std::string_view Why;  // one line, for the SARIF log's rules
};

// Every kind of problem, in the order of their identifiers.
std::span<const TranslationRule> TranslationRules();

// One problem of a translation, at its place in the PO file.
struct TranslationFinding {
  std::string_view Rule;  // a TranslationRule's Id
  bool IsError = true;
  int Line = 0;  // in the PO file; 0: about the file as a whole
  std::string Text;
};

struct TranslationCounts {
  std::size_t Translated = 0;
  std::size_t Fuzzy = 0;
  std::size_t Untranslated = 0;
  std::size_t Total() const { return Translated + Fuzzy + Untranslated; }
};

// The catalog held against the source: each paragraph's entry, the counts
// as msgfmt --statistics gives them (one per distinct entry), and every
// problem found: errors where a translation would break the help file
// (marks removed, added or retargeted, an unterminated mark, a line too
// long, text that would start a header, a comment or another kind of
// paragraph), warnings for entries that match no paragraph.
struct TranslationReview {
  std::vector<const PoEntry*> EntryOf;  // per paragraph; none: no entry
  std::vector<EntryState> StateOf;      // per paragraph
  TranslationCounts Counts;
  std::vector<TranslationFinding> Findings;
  bool HasErrors() const;
};

// In the order of their lines in the PO file, those of one line as found.
void SortFindings(std::vector<TranslationFinding>& findings);

TranslationReview ReviewTranslations(const SourceParagraphs& paragraphs, const PoCatalog& catalog);

// The translated source: the original's bytes with each translated
// paragraph's lines replaced by its translation, wrapped ones refilled to
// the width of their original lines; an untranslated or fuzzy paragraph,
// and one whose translation is its original, keeps its lines as they are.
// Only for a review without errors.
std::string TranslateSource(std::string_view source, const SourceParagraphs& paragraphs,
                            const TranslationReview& review);

// "3 translated messages, 1 fuzzy translation, 2 untranslated messages."
std::string StatisticsLine(const TranslationCounts& counts);

}  // namespace kolt

#endif  // KOLT_PO_PO_TRANSLATION_H_
