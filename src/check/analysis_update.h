// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_ANALYSIS_UPDATE_H_
#define KOLT_CHECK_ANALYSIS_UPDATE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "check/source_analysis.h"

namespace kolt::check {

// An edit of a source's text: the bytes Removed, from offset Begin of the
// text before it, gave way to InsertedLength bytes.
struct SourceEdit {
  std::int32_t Begin = 0;
  std::string Removed;
  std::int32_t InsertedLength = 0;
};

// Brings the analysis of the text before an edit up to date with `after`,
// the text after it, without reading the source again, for the edit that
// is typed most: printable ASCII without braces, removed and inserted,
// inside one line of a topic's text (not its header, not the source's last
// topic) after that line's first character that is not a blank, away from
// any mark, on a line no diagnostic is about, in a topic of fewer bytes
// than a paragraph holds and without errors. kolt reads such an edit as
// other text in the same paragraph: every other topic, name, mark and
// diagnostic stays what it was and only moves. Returns false, changing
// nothing, for every other edit; the caller then analyses `after` whole.
// Either way the analysis is the one AnalyseSource(after) gives.
bool UpdateAnalysis(SourceAnalysis& analysis, std::string_view after, const SourceEdit& edit);

}  // namespace kolt::check

#endif  // KOLT_CHECK_ANALYSIS_UPDATE_H_
