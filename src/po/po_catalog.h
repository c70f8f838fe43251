// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PO_PO_CATALOG_H_
#define KOLT_PO_PO_CATALOG_H_

#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace kolt {

// One message of a PO file as gettext's tools write it: the entry's
// comments, its context and original, and its translation. Plural entries
// are read so that they can be told apart, and are never used.
struct PoEntry {
  bool HasContext = false;
  std::string Context;  // msgctxt
  std::string Id;       // msgid
  bool HasPlural = false;
  std::string Translation;  // msgstr; empty: not translated
  bool Fuzzy = false;
  bool NoWrap = false;
  std::vector<std::string> TranslatorComments;  // "# "
  std::vector<std::string> ExtractedComments;   // "#."
  std::vector<std::string> References;          // "#:", each one place
  int Line = 0;                                 // of the msgid keyword, 1-based
  int TranslationLine = 0;                      // of the msgstr keyword

  bool IsHeader() const { return !HasContext && Id.empty(); }
};

// A PO file read whole: its entries in file order, obsolete ones ("#~")
// left out, and the charset its header names (empty: no header).
struct PoCatalog {
  std::vector<PoEntry> Entries;
  std::string Charset;
};

// Reads a PO file's text. A syntax error gives a status whose message is
// "NAME:LINE:COLUMN: " and what was expected there.
Result<PoCatalog> ReadPoCatalog(std::string_view text, std::string_view name);

// The text of a PO string literal's contents, with C escapes; false when an
// escape is malformed, `at` then being its index.
bool UnescapePoString(std::string_view quoted, std::string& text, std::size_t& at);
// The contents of a PO string literal for the text (without the quotes).
std::string EscapePoString(std::string_view text);

}  // namespace kolt

#endif  // KOLT_PO_PO_CATALOG_H_
