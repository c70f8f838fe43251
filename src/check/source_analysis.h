// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_SOURCE_ANALYSIS_H_
#define KOLT_CHECK_SOURCE_ANALYSIS_H_

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "check/name_suggestions.h"
#include "check/target_keys.h"
#include "common/status.h"
#include "compiler/reference_table.h"
#include "platform/file_system.h"

namespace kolt::check {

class SourceWindow;

// A place in the source. Offset counts bytes from the start of the source,
// from 0; Line counts from 1, a line ending at LF, CR LF or a lone CR (as an
// editor shows the file); Column counts bytes from 1 within that line.
struct SourcePosition {
  std::int32_t Offset = 0;
  std::int32_t Line = 1;
  std::int32_t Column = 1;

  friend bool operator==(const SourcePosition&, const SourcePosition&) = default;
};

// A run of bytes: Begin is its first byte, End the byte after its last one.
// An empty span (Begin == End) marks a place between two bytes, such as the
// end of a line where something is missing.
struct SourceSpan {
  SourcePosition Begin;
  SourcePosition End;

  friend bool operator==(const SourceSpan&, const SourceSpan&) = default;
};

enum class Severity { kError, kWarning };

// A second place that explains a diagnostic, such as the first definition
// of a name defined again.
struct RelatedNote {
  SourceSpan Span;
  std::string Text;
};

// A replacement that would mend a diagnostic: the bytes of Span give way to
// Replacement. A diagnostic with exactly one is safe to fix.
struct Suggestion {
  SourceSpan Span;
  std::string Replacement;
};

struct Diagnostic {
  SourceSpan Span;
  Severity Level = Severity::kWarning;
  std::string Id;    // e.g. "undefined-reference"; see CheckIdentifiers()
  std::string Text;  // for kolt's own messages, kolt's text byte for byte
  std::vector<RelatedNote> Notes;
  // Best first: for a name that no header defines, the defined names that
  // were probably meant.
  std::vector<Suggestion> Suggestions;
  // The error at which kolt stops: the first one in the source. The others
  // are found by going on at the next topic header.
  bool StopsCompiler = false;
  // For kolt's own messages: the line number kolt prints with it (its count
  // of lines read, which can differ from Span.Begin.Line). Zero or less: kolt
  // prints the message without a line number. None for the checker's own
  // warnings and for errors after the one kolt stops at.
  std::optional<std::int32_t> CompilerLine;
};

// How a topic name got its context number.
enum class Numbering {
  kExplicit,    // "= n" in the header
  kPredefined,  // one of the standard command names, spelt exactly
  kCounted,     // the running counter
};

struct OutlineName {
  std::string Name;  // as written in the header
  SourceSpan Span;   // the name itself
  std::uint16_t ContextNumber = 0;
  Numbering How = Numbering::kCounted;
  std::optional<SourceSpan> NumberSpan;  // the digits after "=", when explicit
};

struct OutlineMark {
  SourceSpan Whole;       // from "{" to "}" inclusive
  SourceSpan Shown;       // the shown text (empty for "{:Name}" and "{}")
  SourceSpan TargetSpan;  // the name after ":", or the shown text when there is no ":"
  bool HasColon = false;
  std::string Target;  // as kolt reads it: letter case and blanks kept; empty: no target
};

struct OutlineTopic {
  // The header line (the whole line, without its line end). A topic whose
  // first line is no header (text before the first header) has none, and
  // its names are empty.
  std::optional<SourceSpan> Header;
  std::vector<OutlineName> Names;  // in the order of the header
  // The first line of the topic's first paragraph, if it has text.
  std::optional<SourceSpan> FirstTextLine;
  std::vector<OutlineMark> Marks;  // in text order
  // Where the topic's text ends: the start of the next header line or the
  // end of the source.
  SourcePosition End;
};

struct SourceOutline {
  std::vector<OutlineTopic> Topics;
};

// Which checks run. Every check has an identifier; each is on or off by
// default (CheckIdentifiers() tells which), and these sets change that.
// kolt's own errors can never be turned off.
struct CheckOptions {
  std::set<std::string, std::less<>> Enable;
  std::set<std::string, std::less<>> Disable;
  // Whether to build the outline; the command line tool does not need it.
  bool BuildOutline = true;
};

// What bringing an analysis up to date after an edit needs besides the
// results (see UpdateAnalysis); nothing of it is shown.
struct AnalysisMemo {
  // Made with the default checks and an outline, of a source that is no
  // wide encoding and holds none of kolt's errors but a full index.
  bool Usable = false;
  NameDefinitions Definitions;
  // For a usable memo: the marks' targets as keys, and the names that may
  // be suggested for those no header defines, each in its place in the
  // order of definitions (NamePlace).
  TargetKeys Targets;
  NameSuggester Suggester;
  std::size_t CarriageReturns = 0;
  std::size_t LineFeeds = 0;
  std::optional<std::int32_t> FirstUtf8;  // as CheckBytes meets them
  std::optional<std::int32_t> FirstOther;
  std::int16_t CompilerLines = 0;  // kolt's count of lines at the end
  bool SawError = false;
  bool AnyDirective = false;
  std::size_t HeaderLikeLines = 0;  // text lines that look like headers
};

struct SourceAnalysis {
  // In the order of their places in the source (by Begin offset); kolt's
  // warnings about undefined names among them at the marks that cause them.
  std::vector<Diagnostic> Diagnostics;
  SourceOutline Outline;
  // Offsets at which lines begin (element 0 is 0), for turning offsets into
  // positions with PositionAt.
  std::vector<std::int32_t> LineStarts;
  AnalysisMemo Memo;
};

// Reads the source `path` of `files` as kolt reads a help source (the same
// line ends, the same readers) and reports every problem it finds; `source`
// is the same file, through which the checks look at its bytes, holding
// only a window of them. A source that cannot be read gives the system's
// reason. Callable any number of times in one process: it keeps no state,
// writes nothing and never ends the program.
Result<SourceAnalysis> AnalyseSource(FileSystem& files, const std::string& path,
                                     SourceWindow& source, const CheckOptions& options = {});
// The same for bytes held in memory, which can always be read.
SourceAnalysis AnalyseSource(std::string_view bytes, const CheckOptions& options = {});

// The position of a byte offset, given the analysis's line starts.
SourcePosition PositionAt(const std::vector<std::int32_t>& lineStarts, std::int32_t offset);

struct CheckIdentifier {
  std::string_view Id;
  Severity Level;
  bool OnByDefault;
  std::string_view Why;  // one line for the documentation and --help
};

// Every identifier a diagnostic can carry, kolt's errors first.
const std::vector<CheckIdentifier>& CheckIdentifiers();

// Whether a header can define this name: exactly one word as the header
// reader splits a line ("Index", "a_1", a single "," is also one word), so
// that ".topic <name>" defines it as written.
bool IsReadableTopicName(std::string_view name);

}  // namespace kolt::check

#endif  // KOLT_CHECK_SOURCE_ANALYSIS_H_
