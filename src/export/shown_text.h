// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_SHOWN_TEXT_H_
#define KOLT_EXPORT_SHOWN_TEXT_H_

#include <string>
#include <string_view>

namespace kolt {

// Text bytes as the viewer shows them, for other media, each as a string
// or appended to one. Each byte run is
// decoded as the viewer decodes it: UTF-8 where it is valid, else code page
// 437; 0xFF, the blank inside a cross-reference, is a no-break space.

// As HTML text: every character escaped where HTML needs it. A CR ends a
// line: a line feed inside preformatted text, else a line break. A tab is
// kept in preformatted text (the stylesheet sets tab stops every 8
// columns), else it is a blank.
std::string HtmlText(std::string_view bytes, bool preformatted);
void AppendHtmlText(std::string& out, std::string_view bytes, bool preformatted);

// As CommonMark inline text: the characters of inline markup escaped with a
// backslash, and at the start of a block every punctuation character of the
// first word, so that nothing starts a list or a heading; 0xFF as "&nbsp;".
std::string MarkdownText(std::string_view bytes, bool blockStart = false);
void AppendMarkdownText(std::string& out, std::string_view bytes, bool blockStart = false);

// As plain UTF-8, 0xFF as a no-break space, CR as a line feed.
std::string PlainText(std::string_view bytes);
void AppendPlainText(std::string& out, std::string_view bytes);

// The words of the text for a search index, runs of letters and digits in
// lower case: each once, in byte order, separated by blanks.
std::string SearchWords(std::string_view bytes);

}  // namespace kolt

#endif  // KOLT_EXPORT_SHOWN_TEXT_H_
