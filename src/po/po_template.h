// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PO_PO_TEMPLATE_H_
#define KOLT_PO_PO_TEMPLATE_H_

#include <string>
#include <string_view>

#include "po/source_paragraphs.h"

namespace kolt {

// The PO template of a source's paragraphs: one entry per paragraph text of
// a topic (equal paragraphs of one topic share it), in source order, with
// the topic's first name as context, the paragraph's lines as references
// and an unwrapped paragraph marked no-wrap. `sourceName` is what the
// references and the header name.
std::string MakePoTemplate(const SourceParagraphs& paragraphs, std::string_view sourceName);

// A PO string keyword with its text, laid out as gettext's tools do: one
// line when it fits in 79 columns, else an empty first string and one line
// per piece, broken after blanks or, in a no-wrap entry, after each line
// feed.
std::string PoStringLines(std::string_view keyword, std::string_view text, bool noWrap);

}  // namespace kolt

#endif  // KOLT_PO_PO_TEMPLATE_H_
