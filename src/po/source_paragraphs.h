// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PO_SOURCE_PARAGRAPHS_H_
#define KOLT_PO_SOURCE_PARAGRAPHS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace kolt {

// One line as kolt's line reader hands it out: where its bytes stand in the
// source, and its number as kolt's messages count lines.
struct SourceLineSpan {
  std::size_t Start = 0;
  std::size_t Length = 0;
  int Number = 0;
};

// A paragraph that a translator translates: the lines kolt reads as its
// text, with the marks as written, and what names it in a PO file.
struct SourceParagraph {
  std::string Context;  // the first name of its topic's header; empty: none
  bool Wrapped = true;
  std::vector<SourceLineSpan> Lines;
  // The text a translator sees: a wrapped paragraph's lines joined by a
  // blank, an unwrapped one's by a line feed.
  std::string Text;
  // ";." comments just before the paragraph, for the translator.
  std::vector<std::string> Comments;
  std::size_t Topic = 0;  // 0-based
};

struct SourceParagraphs {
  std::vector<SourceParagraph> Paragraphs;
  std::size_t TopicCount = 0;
  // What ends the source's lines: CR LF, or LF in a source written so.
  std::string_view LineEnd = "\r\n";
};

// Reads the source as kolt compiles it and gives its paragraphs. A source
// that kolt refuses gives a status with kolt's message and line:
// "NAME:LINE: TEXT".
Result<SourceParagraphs> ReadSourceParagraphs(std::string_view source, std::string_view name);

}  // namespace kolt

#endif  // KOLT_PO_SOURCE_PARAGRAPHS_H_
