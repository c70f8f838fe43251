// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The checker on arbitrary sources, as the language server hands it whatever
// an editor holds: it must end, stay inside the bytes, and keep its own
// rules about places.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check/source_analysis.h"
#include "fuzz_check.h"

namespace kolt::fuzzing {
namespace {

// Runs AnalyseSource on the fuzzer's bytes and aborts through Require when the result breaks a
// rule. The entry point walks the diagnostics with their notes, then the outline's topics with
// their names and marks, and hands the spans of diagnostics, notes, names and whole marks to
// RequireInside. That helper checks the order and bounds of the offsets first, then works out line
// and column again from LineStarts and compares them with the stored ones.
void RequireInside(const check::SourceSpan& span, const check::SourceAnalysis& analysis,
                   std::size_t size) {
  Require(span.Begin.Offset >= 0 && span.Begin.Offset <= span.End.Offset,
          "a span begins at or before its end");
  // By now the begin is known to be at least 0 and the end not before it, so the cast cannot turn
  // a negative offset into a huge one.
  Require(static_cast<std::size_t>(span.End.Offset) <= size, "a span ends inside the source");
  Require(check::PositionAt(analysis.LineStarts, span.Begin.Offset) == span.Begin,
          "a position's line and column are those of its offset");
  Require(check::PositionAt(analysis.LineStarts, span.End.Offset) == span.End,
          "an end's line and column are those of its offset");
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolt;
  using fuzzing::Require;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check::CheckOptions everything;
  // Enabled by name so that the diagnostics of this check are held to the same rules.
  everything.Enable.insert("unreferenced-topic");
  check::SourceAnalysis analysis = check::AnalyseSource(bytes, everything);
  std::size_t stops = 0;
  for (const check::Diagnostic& diagnostic : analysis.Diagnostics) {
    fuzzing::RequireInside(diagnostic.Span, analysis, size);
    for (const check::RelatedNote& note : diagnostic.Notes) {
      fuzzing::RequireInside(note.Span, analysis, size);
    }
    if (diagnostic.StopsCompiler) {
      ++stops;
      Require(diagnostic.Level == check::Severity::kError, "kolt stops at an error");
      Require(diagnostic.CompilerLine.has_value(), "the error kolt stops at has kolt's line");
    }
    Require(!diagnostic.Id.empty() && !diagnostic.Text.empty(), "a diagnostic says what it is");
  }
  // The stops are counted over the whole list, so this has to wait until the loop is done.
  Require(stops <= 1, "kolt stops at one error at most");
  for (const check::OutlineTopic& topic : analysis.Outline.Topics) {
    for (const check::OutlineName& name : topic.Names)
      fuzzing::RequireInside(name.Span, analysis, size);
    for (const check::OutlineMark& mark : topic.Marks) {
      fuzzing::RequireInside(mark.Whole, analysis, size);
      // Ends are exclusive: "{a:T1}" at offset 0 has the end 6, and its "}" is byte 5.
      Require(bytes[static_cast<std::size_t>(mark.Whole.Begin.Offset)] == '{' &&
                  bytes[static_cast<std::size_t>(mark.Whole.End.Offset) - 1] == '}',
              "a mark runs from its \"{\" to its \"}\"");
      // In that mark the target span runs from 3 to 5, so substr(3, 2) gives "T1".
      Require(mark.Target == bytes.substr(static_cast<std::size_t>(mark.TargetSpan.Begin.Offset),
                                          static_cast<std::size_t>(mark.TargetSpan.End.Offset -
                                                                   mark.TargetSpan.Begin.Offset)),
              "a mark's target is the bytes of its target span");
    }
  }
  return 0;
}
