// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_FORMAT_SOURCE_PLAN_H_
#define KOLT_FORMAT_SOURCE_PLAN_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/status.h"
#include "format/source_format.h"
#include "platform/file_system.h"

namespace kolt {

// The format layer's own parts, shared by the layout of a source in memory
// and that of a source file read a window at a time.

struct LinePlace {
  std::size_t Start = 0;
  std::size_t Length = 0;
};

struct ReadParagraph {
  bool Wrapped = true;
  std::vector<LinePlace> Lines;
  // Marks as [open, close] offsets in the source.
  std::vector<std::pair<std::size_t, std::size_t>> Marks;
};

// What the compiler's loop read of the source: its paragraphs, header lines
// and comment lines, at their places.
struct SourcePlan {
  std::vector<ReadParagraph> Paragraphs;
  std::vector<LinePlace> Headers;
  std::vector<LinePlace> Comments;
};

// One change: the bytes [Begin, End) of the source give way to Text.
struct Edit {
  std::size_t Begin = 0;
  std::size_t End = 0;
  std::string Text;
  bool Fill = false;  // a paragraph filled, not a line tidied
};

// The plan of a source, or of a window of whole topics of one: none when
// the loop stops at an error. `lineFeedEndsLines` is the whole source's
// choice of line ends (none: the bytes given are the whole source); only
// the window the source starts with may begin with a byte-order mark.
std::optional<SourcePlan> ReadPlan(std::string_view source,
                                   std::optional<bool> lineFeedEndsLines = std::nullopt,
                                   bool startsTheSource = true);

// Whether kolt reads the source file's lines as ended by LF (it holds no CR).
Result<bool> SourceLineFeedEndsLines(FileSystem& files, const std::string& path);

// The edits that lay out what the plan read (what `only` touches, if given),
// in source order.
std::vector<Edit> PlanEdits(std::string_view source, const SourcePlan& plan, std::size_t width,
                            std::optional<FormatRange> only);

// The source with the edits made, the fills among them or not.
std::string Apply(std::string_view source, const std::vector<Edit>& edits, bool fills);

// Why a source that kolt does not compile is left alone, from kolt's
// error line.
Status NotCompiledRefusal(const std::string& why);

}  // namespace kolt

#endif  // KOLT_FORMAT_SOURCE_PLAN_H_
