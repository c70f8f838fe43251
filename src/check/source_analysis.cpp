// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/source_analysis.h"

#include <algorithm>
#include <limits>

#include "check/check_directives.h"
#include "check/line_table.h"
#include "check/source_checks.h"
#include "check/source_walk.h"
#include "source/topic_header.h"

namespace kolt::check {
namespace {

bool IsOn(std::string_view id, const CheckOptions& options) {
  if (options.Disable.contains(id)) return false;
  if (options.Enable.contains(id)) return true;
  for (const CheckIdentifier& known : CheckIdentifiers()) {
    if (known.Id == id) return known.OnByDefault;
  }
  return true;
}

// kolt's errors are what kolt does: no option turns them off.
bool Keeps(const Finding& finding, const CheckOptions& options) {
  return finding.Level == Severity::kError || IsOn(finding.Id, options);
}

class Placer {
 public:
  explicit Placer(const std::vector<std::int32_t>& lineStarts) : lineStarts_(lineStarts) {}
  SourceSpan Span(std::int32_t begin, std::int32_t end) const {
    return SourceSpan{PositionAt(lineStarts_, begin), PositionAt(lineStarts_, end)};
  }

 private:
  const std::vector<std::int32_t>& lineStarts_;
};

Diagnostic Place(Finding&& finding, const Placer& placer) {
  Diagnostic diagnostic{.Span = placer.Span(finding.Begin, finding.End),
                        .Level = finding.Level,
                        .Id = std::string(finding.Id),
                        .Text = std::move(finding.Text),
                        .Notes = {},
                        .Suggestions = {},
                        .StopsCompiler = finding.StopsCompiler,
                        .CompilerLine = finding.CompilerLine};
  for (FindingNote& note : finding.Notes) {
    diagnostic.Notes.push_back({placer.Span(note.Begin, note.End), std::move(note.Text)});
  }
  for (FindingFix& fix : finding.Fixes) {
    diagnostic.Suggestions.push_back({placer.Span(fix.Begin, fix.End), std::move(fix.Replacement)});
  }
  return diagnostic;
}

Numbering NumberingOf(NameNumbering how) {
  switch (how) {
    case NameNumbering::kExplicit:
      return Numbering::kExplicit;
    case NameNumbering::kPredefined:
      return Numbering::kPredefined;
    case NameNumbering::kCounted:
      break;
  }
  return Numbering::kCounted;
}

SourceOutline BuildOutline(std::string_view bytes, const SourceWalk& walk, const Placer& placer) {
  SourceOutline outline;
  for (const WalkTopic& walked : walk.Topics()) {
    OutlineTopic topic;
    if (walked.HeaderBegin) topic.Header = placer.Span(*walked.HeaderBegin, walked.HeaderEnd);
    for (const WalkName& name : walked.Names) {
      OutlineName named{.Name = name.Name,
                        .Span = placer.Span(name.Begin, name.End),
                        .ContextNumber = name.Value,
                        .How = NumberingOf(name.How),
                        .NumberSpan = std::nullopt};
      if (name.NumberBegin >= 0) named.NumberSpan = placer.Span(name.NumberBegin, name.NumberEnd);
      topic.Names.push_back(std::move(named));
    }
    if (walked.FirstTextBegin) {
      topic.FirstTextLine = placer.Span(*walked.FirstTextBegin, walked.FirstTextEnd);
    }
    for (std::size_t i = walked.FirstMark; i < walked.FirstMark + walked.MarkCount; ++i) {
      const WalkMark& mark = walk.Marks()[i];
      auto targetBegin = static_cast<std::size_t>(mark.TargetBegin());
      topic.Marks.push_back(OutlineMark{
          .Whole = placer.Span(mark.Open, mark.Close + 1),
          .Shown = placer.Span(mark.Open + 1, mark.ShownEnd()),
          .TargetSpan = mark.Colon >= 0 ? placer.Span(mark.TargetBegin(), mark.Close)
                                        : placer.Span(mark.Open + 1, mark.Close),
          .HasColon = mark.Colon >= 0,
          .Target = std::string(
              bytes.substr(targetBegin, static_cast<std::size_t>(mark.Close) - targetBegin)),
      });
    }
    topic.End = placer.Span(walked.End, walked.End).Begin;
    outline.Topics.push_back(std::move(topic));
  }
  return outline;
}

}  // namespace

SourceAnalysis AnalyseSource(std::string_view bytes, const CheckOptions& options) {
  SourceAnalysis analysis;
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() / 2)) {
    bytes = bytes.substr(0, std::numeric_limits<std::int32_t>::max() / 2);
  }
  analysis.LineStarts = FindLineStarts(bytes);
  Placer placer(analysis.LineStarts);

  SourceWalk walk(bytes, analysis.LineStarts);
  walk.Run();
  Findings found = std::move(walk.Found());
  std::optional<Finding> wide = FindWideEncoding(bytes);
  if (wide) {
    // One warning says it all; the rest would be noise about every other byte.
    std::erase_if(found, [](const Finding& finding) { return finding.Level != Severity::kError; });
    found.push_back(std::move(*wide));
  } else {
    std::size_t koltOwn = found.size();
    CheckReferences(bytes, walk, IsOn("unreferenced-topic", options), found);
    std::optional<std::int32_t> finalLine = walk.FinalCompilerLine();
    for (std::size_t i = koltOwn; i < found.size(); ++i) {
      if (found[i].Id == "undefined-reference") found[i].CompilerLine = finalLine;
    }
    CheckLines(bytes, analysis.LineStarts, walk, found);
    CheckBytes(bytes, analysis.LineStarts, walk.LineEndsFound().LineFeedEndsLines, found);
  }
  CheckDirectives directives(bytes, analysis.LineStarts, found);
  std::erase_if(found, [&](const Finding& finding) {
    return !Keeps(finding, options) || directives.Silences(finding);
  });
  std::stable_sort(found.begin(), found.end(),
                   [](const Finding& a, const Finding& b) { return a.Begin < b.Begin; });
  analysis.Diagnostics.reserve(found.size());
  for (Finding& finding : found) analysis.Diagnostics.push_back(Place(std::move(finding), placer));
  if (options.BuildOutline) analysis.Outline = BuildOutline(bytes, walk, placer);
  return analysis;
}

bool IsReadableTopicName(std::string_view name) {
  std::int16_t position = 1;
  if (name.empty() || name.size() > 200) return false;
  if (NextWord(name, position) != name) return false;
  // A name that "=" or "," would follow in a header is still read whole.
  return true;
}

}  // namespace kolt::check
