// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_ANALYSIS_SPLICE_H_
#define KOLT_CHECK_ANALYSIS_SPLICE_H_

#include <string_view>

#include "check/analysis_update.h"
#include "check/source_analysis.h"

namespace kolt::check {

// Brings the analysis up to date with any edit by reading again only the
// topics it reaches: from the topic before the one it starts in (a header
// it changes may join that one) to the topic that holds its end (and the
// next, where it reaches a topic's last line, or the end of the source).
// Those topics are walked as a source of their own, with the line ends and
// the running number that the source has there, followed by a header as in
// the source unless they are the last; what follows them moves, and what
// depends on the whole source (numbers, which marks resolve, the first
// bytes of each encoding, kolt's count of lines) is brought up to date from
// the memo. Returns false, changing nothing, for an edit it cannot follow
// exactly: in the first topic or the first bytes, in a source with
// directives, header-like lines, or kolt's errors but a full index, where
// the topics read again hold an error, a cut line that swallows the next or
// a last line without a line end, and where the line ends that kolt uses
// would change.
bool SpliceAnalysis(SourceAnalysis& analysis, std::string_view after, const SourceEdit& edit);

}  // namespace kolt::check

#endif  // KOLT_CHECK_ANALYSIS_SPLICE_H_
