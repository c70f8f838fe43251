// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/safe_fixes.h"

#include <algorithm>
#include <tuple>

#include "common/text_lines.h"
#include "compiler/memory_compile.h"

namespace kolt::check {
namespace {

// The name the help file has in kolt's messages while it is compiled in
// memory; the same for the source and its fixed form, so that only their
// differences show.
constexpr std::string_view kHelpName = "SOURCE.HLP";

using DiagnosticKey = std::tuple<Severity, std::string, std::string>;

std::vector<DiagnosticKey> Keys(const std::vector<Diagnostic>& diagnostics) {
  std::vector<DiagnosticKey> keys;
  keys.reserve(diagnostics.size());
  for (const Diagnostic& diagnostic : diagnostics) {
    keys.emplace_back(diagnostic.Level, diagnostic.Id, diagnostic.Text);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// The lines of kolt's messages, in order of their bytes.
std::vector<std::string_view> SortedLines(std::string_view text) {
  std::vector<std::string_view> lines = LinesWithEnds(text);
  std::sort(lines.begin(), lines.end());
  return lines;
}

bool Within(const auto& part, const auto& whole) {
  return std::includes(whole.begin(), whole.end(), part.begin(), part.end());
}

bool OnOneLine(const Diagnostic& diagnostic) {
  const Suggestion& only = diagnostic.Suggestions.front();
  return only.Span.Begin.Line == only.Span.End.Line &&
         only.Replacement.find_first_of("\r\n") == std::string::npos;
}

// Diagnostics with exactly one suggestion, in source order; of two that
// overlap, the first.
std::vector<SourceFix> Candidates(const SourceAnalysis& analysis) {
  std::vector<SourceFix> fixes;
  for (const Diagnostic& diagnostic : analysis.Diagnostics) {
    if (diagnostic.Suggestions.size() != 1 || !OnOneLine(diagnostic)) continue;
    const Suggestion& only = diagnostic.Suggestions.front();
    fixes.push_back({only.Span.Begin.Offset, only.Span.End.Offset, only.Replacement, diagnostic.Id,
                     diagnostic.Text});
  }
  std::stable_sort(fixes.begin(), fixes.end(),
                   [](const SourceFix& a, const SourceFix& b) { return a.Begin < b.Begin; });
  std::vector<SourceFix> apart;
  for (SourceFix& fix : fixes) {
    if (!apart.empty() && fix.Begin < apart.back().End) continue;
    if (!apart.empty() && fix.Begin == apart.back().Begin) continue;
    apart.push_back(std::move(fix));
  }
  return apart;
}

// What the source gave, to judge a fixed form against.
class FixJudge {
 public:
  FixJudge(std::string_view source, const SourceAnalysis& analysis, const CheckOptions& options)
      : options_(options),
        keys_(Keys(analysis.Diagnostics)),
        compiled_(CompileInMemory(source, kHelpName)) {}

  bool Accepts(std::string_view fixed, const std::vector<SourceFix>& fixes) const {
    std::vector<DiagnosticKey> allowed = keys_;
    for (const SourceFix& fix : fixes) {
      auto mended = std::find_if(allowed.begin(), allowed.end(), [&](const DiagnosticKey& key) {
        return std::get<1>(key) == fix.Id && std::get<2>(key) == fix.Text;
      });
      if (mended != allowed.end()) allowed.erase(mended);
    }
    CheckOptions again = options_;
    again.BuildOutline = false;
    std::vector<DiagnosticKey> left = Keys(AnalyseSource(fixed, again).Diagnostics);
    if (!Within(left, allowed)) return false;
    if (!compiled_) return true;  // the errors are judged with the diagnostics
    Result<CompiledHelp> compiled = CompileInMemory(fixed, kHelpName);
    if (!compiled) return false;
    const CompiledHelp& before = compiled_.Value();
    const CompiledHelp& after = compiled.Value();
    if (!Within(SortedLines(after.Warnings), SortedLines(before.Warnings))) return false;
    bool onlyLetterCase = std::all_of(fixes.begin(), fixes.end(), [](const SourceFix& fix) {
      return fix.Id == "reference-case";
    });
    return !onlyLetterCase || after.Bytes == before.Bytes;
  }

 private:
  const CheckOptions& options_;
  std::vector<DiagnosticKey> keys_;
  Result<CompiledHelp> compiled_;
};

}  // namespace

std::string ApplyFixes(std::string_view source, const std::vector<SourceFix>& fixes) {
  std::string out;
  out.reserve(source.size());
  std::size_t at = 0;
  for (const SourceFix& fix : fixes) {
    out.append(source.substr(at, static_cast<std::size_t>(fix.Begin) - at));
    out.append(fix.Replacement);
    at = static_cast<std::size_t>(fix.End);
  }
  out.append(source.substr(at));
  return out;
}

FixedSource ApplySafeFixes(std::string_view source, const SourceAnalysis& analysis,
                           const CheckOptions& options) {
  std::vector<SourceFix> candidates = Candidates(analysis);
  if (candidates.empty()) return {std::string(source), {}};
  FixJudge judge(source, analysis, options);
  std::string together = ApplyFixes(source, candidates);
  if (judge.Accepts(together, candidates)) return {std::move(together), std::move(candidates)};
  // One at a time, in passes until one takes none: a fix can be safe only
  // once another is made (two spellings of one undefined name are one
  // message, under the first).
  std::vector<SourceFix> taken;
  std::vector<bool> done(candidates.size(), false);
  for (bool progress = true; progress;) {
    progress = false;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      if (done[i]) continue;
      std::vector<SourceFix> tried = taken;
      auto place = std::find_if(tried.begin(), tried.end(), [&](const SourceFix& fix) {
        return fix.Begin > candidates[i].Begin;
      });
      tried.insert(place, candidates[i]);
      if (!judge.Accepts(ApplyFixes(source, tried), tried)) continue;
      taken = std::move(tried);
      done[i] = true;
      progress = true;
    }
  }
  return {ApplyFixes(source, taken), std::move(taken)};
}

}  // namespace kolt::check
