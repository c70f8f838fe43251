// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_CHECK_REPORT_H_
#define KOLT_CHECK_CHECK_REPORT_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "check/character_columns.h"
#include "check/source_analysis.h"
#include "check/source_window.h"
#include "platform/console.h"

namespace kolt::check {

// How columns are counted in a report.
enum class ColumnUnit {
  kByte,       // bytes from 1, as the library gives them
  kCharacter,  // UTF-8 characters from 1; any byte that is no UTF-8 counts as one
};

// One checked source as a report shows it.
struct CheckedSource {
  std::string Path;  // as the user named it, with the extension the lookup added
  // Its bytes, for counting columns in characters.
  std::unique_ptr<SourceWindow> Source;
  SourceAnalysis Analysis;
  // What the report has counted of the lines' characters so far.
  mutable CharacterColumns Columns{};
};

struct ReportStyle {
  ColumnUnit Columns = ColumnUnit::kByte;
  bool Colour = false;
  bool Summary = true;
};

// Each report is written on `console`, a long one in pieces.
// "path:line:column: severity: text [id]", notes on lines of their own, and
// a one-line count at the end unless the style leaves it out.
void RenderGnu(const std::vector<CheckedSource>& sources, const ReportStyle& style,
               Console& console);
// One JSON document (its schema is in docs/kolt-check.md).
void RenderJson(const std::vector<CheckedSource>& sources, const ReportStyle& style,
                Console& console);
// One SARIF 2.1.0 log with one run.
void RenderSarif(const std::vector<CheckedSource>& sources, const ReportStyle& style,
                 Console& console);

// The note that names a diagnostic's suggestions: "did you mean "A"?",
// "did you mean "A" or "B"?", "did you mean "A", "B" or "C"?".
std::string DidYouMean(const std::vector<Suggestion>& suggestions);

// The column of a position in the unit asked for.
std::int32_t ColumnIn(const CheckedSource& source, const SourcePosition& position, ColumnUnit unit);

}  // namespace kolt::check

#endif  // KOLT_CHECK_CHECK_REPORT_H_
