// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/source_analysis.h"

namespace kolt::check {

// Holds the table of checks that other code looks up: each entry gives an identifier, its
// severity, whether it is on by default and a sentence on why it matters. The directive reader
// searches it by exact identifier and refuses to turn off an entry that is an error, while the
// SARIF report makes a rule of every entry, in table order. Changing an identifier or a severity
// therefore changes both what a directive may name and what the log lists. Identifiers such as
// check-directive are also spelled out where findings are made, and Silences compares them as
// text, so both spellings must agree.
const std::vector<CheckIdentifier>& CheckIdentifiers() {
  // Built on the first call and kept until the program ends, so callers may hold on to its parts:
  // Known returns the address of an entry, and CheckDirectives stores views of the Ids. The first
  // seven entries are errors and the rest are warnings; only unreferenced-topic is off by default.
  // Fields are set by position, so each entry must follow the field order of CheckIdentifier.
  static const std::vector<CheckIdentifier> kIdentifiers{
      // kolt's own messages: the errors end kolt's run, the warning does not.
      {"topic-expected", Severity::kError, true,
       "a line that starts with \".\" is a header line, and its next word must be TOPIC"},
      {"expected-topic-definition", Severity::kError, true,
       "a header needs a name after TOPIC and after every comma"},
      {"expected-numeric", Severity::kError, true,
       "only decimal digits up to 2147483647 can follow \"=\" in a header"},
      {"topic-too-large", Severity::kError, true,
       "a paragraph holds at most 4096 bytes, a topic a limited number of paragraphs and marks"},
      {"unterminated-reference", Severity::kError, true,
       "a mark must close with \"}\" on the line where its \"{\" stands"},
      {"redefinition", Severity::kError, true,
       "a name can be defined once; letter case does not make two names"},
      {"too-many-topics", Severity::kError, true,
       "the help file's index has room for 16379 context numbers"},
      {"undefined-reference", Severity::kWarning, true,
       "kolt writes a reference to a name no header defines as FFFF: the link leads nowhere"},
      // What kolt accepts without a word, but changes or loses.
      {"line-too-long", Severity::kWarning, true,
       "kolt keeps 253 bytes of a line, loses the next two and reads the rest as a new line"},
      {"cut-mark", Severity::kWarning, true,
       "a mark that the line limit cuts in two loses its \"}\" and fails"},
      {"last-line-dropped", Severity::kWarning, true,
       "a last line without a line end is lost when it is a header or starts a paragraph"},
      {"number-wraps", Severity::kWarning, true,
       "a context number above 65535 keeps only its low 16 bits"},
      {"predefined-number", Severity::kWarning, true,
       "a number that a standard command name has makes that command's help show this topic"},
      {"duplicate-number", Severity::kWarning, true,
       "two topics with one context number: the index keeps only the later one"},
      {"no-topic", Severity::kWarning, true,
       "a source without any topic gives a help file with nothing in it"},
      {"empty-index", Severity::kWarning, true,
       "text without a header name is stored, but no context number leads to it"},
      {"unreferenced-topic", Severity::kWarning, false,
       "no mark leads to this topic; only the application's own context numbers can show it"},
      {"reference-case", Severity::kWarning, true,
       "kolt ignores letter case in names, so the reference works, but it reads as another name"},
      {"empty-target", Severity::kWarning, true,
       "a mark without a target name can never lead anywhere"},
      {"tab-character", Severity::kWarning, true,
       "the viewer shows a TAB as blanks up to the next multiple of 8 columns"},
      {"nul-byte", Severity::kWarning, true,
       "a NUL byte is stored as text, which viewers do not expect"},
      {"wide-encoding", Severity::kWarning, true,
       "kolt reads bytes: a UTF-16 or UTF-32 source is read as text full of NUL bytes"},
      {"mixed-encoding", Severity::kWarning, true,
       "UTF-8 text in one place and other bytes in another: one of them shows wrongly"},
      {"header-like-line", Severity::kWarning, true,
       "a line that looks like a header but is read as text, or is not read as a header at all"},
      {"lost-line", Severity::kWarning, true,
       "kolt drops a line it reads as the header of a topic when it is no header"},
      {"line-end", Severity::kWarning, true,
       "kolt ends lines at CR only and drops the byte after it, whatever that byte is"},
      {"check-directive", Severity::kWarning, true,
       "a \"; kolt-check:\" comment that cannot be read, or names no check, turns nothing off"},
  };
  // Returned by reference to the one shared table: with a copy for each call, the pointer that
  // Known returns would dangle.
  return kIdentifiers;
}

}  // namespace kolt::check
