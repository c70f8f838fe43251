// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/source_analysis.h"

#include <algorithm>
#include <limits>

#include "check/analysis_parts.h"
#include "check/check_directives.h"
#include "check/line_table.h"
#include "check/source_checks.h"
#include "check/source_scan.h"
#include "check/source_walk.h"
#include "check/source_window.h"
#include "platform/memory_file_system.h"
#include "source/topic_header.h"

namespace kolt::check {
namespace {

// Runs the checks over one source and turns their findings into diagnostics, an outline and a
// memo. A single walk reads the source while the scanner looks on; the line starts from the scan
// then let the placer turn offsets into lines and columns. The walk's findings and those of the
// later checks gather in one list, which is filtered, sorted by offset and placed. The outline
// comes from the walk's topics, and the memo is filled last, from the finished diagnostics and
// outline.
bool IsOn(std::string_view id, const CheckOptions& options) {
  // Disable wins over Enable for an id that is in both, and either wins over the default. An id
  // that CheckIdentifiers does not list is on.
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

}  // namespace

bool Placer::OnLine(std::size_t line, std::int32_t offset) const {
  // The last line has no next start to end it, so it takes every offset from its own start on.
  return lineStarts_[line] <= offset &&
         (line + 1 == lineStarts_.size() || offset < lineStarts_[line + 1]);
}

// Keeps the line of the last answer in line_ and tries it and the next one first, so offsets asked
// in rising order seldom need the binary search. The remembered line affects the cost, not the
// answer.
SourcePosition Placer::Position(std::int32_t offset) const {
  // These cases go straight to PositionAt, because OnLine would index an empty table and no line
  // holds a negative offset.
  if (offset < 0 || lineStarts_.empty()) return PositionAt(lineStarts_, offset);
  if (!OnLine(line_, offset)) {
    if (line_ + 1 < lineStarts_.size() && OnLine(line_ + 1, offset)) {
      ++line_;
    } else {
      SourcePosition found = PositionAt(lineStarts_, offset);
      line_ = static_cast<std::size_t>(found.Line - 1);
      return found;
    }
  }
  return SourcePosition{.Offset = offset,
                        .Line = static_cast<std::int32_t>(line_) + 1,
                        .Column = offset - lineStarts_[line_] + 1};
}

// Uses the finding up: its texts and replacements are moved out, so the caller must not read them
// afterwards.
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
    // Leaves the switch for the return below, which also answers for a value that no case names.
    case NameNumbering::kCounted:
      break;
  }
  return Numbering::kCounted;
}

std::vector<OutlineTopic> BuildOutlineTopics(const SourceWalk& walk, const Placer& placer) {
  std::vector<OutlineTopic> topics;
  topics.reserve(walk.Topics().size());
  for (const WalkTopic& walked : walk.Topics()) {
    OutlineTopic topic;
    // A topic without a header keeps the default span here.
    if (walked.HeaderBegin) topic.Header = placer.Span(*walked.HeaderBegin, walked.HeaderEnd);
    for (const WalkName& name : walked.Names) {
      OutlineName named{.Name = name.Name,
                        .Span = placer.Span(name.Begin, name.End),
                        .ContextNumber = name.Value,
                        .How = NumberingOf(name.How),
                        .NumberSpan = std::nullopt};
      // A negative NumberBegin means that the source holds no number for this name; NumberSpan
      // then stays empty, while ContextNumber is still set.
      if (name.NumberBegin >= 0) named.NumberSpan = placer.Span(name.NumberBegin, name.NumberEnd);
      topic.Names.push_back(std::move(named));
    }
    if (walked.FirstTextBegin) {
      topic.FirstTextLine = placer.Span(*walked.FirstTextBegin, walked.FirstTextEnd);
    }
    // The marks of all topics stand in one list, and each topic has a run of it: FirstMark 4 with
    // MarkCount 3 takes marks 4, 5 and 6.
    for (std::size_t i = walked.FirstMark; i < walked.FirstMark + walked.MarkCount; ++i) {
      const WalkMark& mark = walk.Marks()[i];
      // Span ends are exclusive. With Open 10 and Close 20, Whole runs from 10 to 21 and takes in
      // both delimiters; without a colon, TargetSpan runs from 11 to 20 and leaves them out.
      topic.Marks.push_back(OutlineMark{
          .Whole = placer.Span(mark.Open, mark.Close + 1),
          .Shown = placer.Span(mark.Open + 1, mark.ShownEnd()),
          .TargetSpan = mark.Colon >= 0 ? placer.Span(mark.TargetBegin(), mark.Close)
                                        : placer.Span(mark.Open + 1, mark.Close),
          .HasColon = mark.Colon >= 0,
          .Target = std::string(walk.Target(i)),
      });
    }
    topic.End = placer.Span(walked.End, walked.End).Begin;
    topics.push_back(std::move(topic));
  }
  return topics;
}

namespace {

// BuildOutline counts here because Remember takes its targets and suggested names from the
// outline.
bool IsDefault(const CheckOptions& options) {
  return options.Enable.empty() && options.Disable.empty() && options.BuildOutline;
}

// Whether an edit can be followed: only kolt's error of a full index, which
// an edit elsewhere leaves as it is, may stand in the source.
bool Followable(const SourceAnalysis& analysis) {
  return std::all_of(
      analysis.Diagnostics.begin(), analysis.Diagnostics.end(), [](const Diagnostic& diagnostic) {
        return diagnostic.Id != "wide-encoding" &&
               (diagnostic.Level != Severity::kError || diagnostic.Id == "too-many-topics");
      });
}

void Remember(const ScannedSource& scanned, const SourceWalk& walk, const EncodingSeen& seen,
              bool anyDirective, SourceAnalysis& analysis) {
  AnalysisMemo& memo = analysis.Memo;
  for (const WalkTopic& topic : walk.Topics()) {
    // try_emplace leaves an existing entry alone, so the first definition of a name stands when it
    // is defined again.
    for (const WalkName& name : topic.Names) memo.Definitions.try_emplace(name.Name, name.Name);
  }
  memo.CarriageReturns = scanned.CarriageReturns;
  memo.LineFeeds = scanned.LineFeeds;
  memo.FirstUtf8 = seen.FirstUtf8;
  memo.FirstOther = seen.FirstOther;
  memo.CompilerLines = walk.CompilerLineCount();
  memo.SawError = walk.SawError();
  memo.AnyDirective = anyDirective;
  memo.HeaderLikeLines = walk.HeaderLikeLines().size();
  memo.Usable = Followable(analysis);
  // The facts above are stored either way; the targets and the suggester are built only for a memo
  // that can be used.
  if (!memo.Usable) return;
  const std::vector<OutlineTopic>& topics = analysis.Outline.Topics;
  memo.Targets = TargetKeys(topics, memo.Definitions);
  for (std::size_t t = 0; t < topics.size(); ++t) {
    for (std::size_t n = 0; n < topics[t].Names.size(); ++n) {
      // The suggester ranks equally near names by this place, so it has to sort as the definitions
      // do.
      memo.Suggester.Add(topics[t].Names[n].Name, NamePlace(t, n));
    }
  }
}

}  // namespace

Result<SourceAnalysis> AnalyseSource(FileSystem& files, const std::string& path,
                                     SourceWindow& source, const CheckOptions& options) {
  SourceAnalysis analysis;
  // The scan looks at the bytes as the walk reads them.
  SourceScanner scanner;
  SourceWalk walk(files, path, source, std::nullopt, &scanner);
  walk.Run();
  // Checked before anything is drawn from the walk or the scan, since a source read only in part
  // would give false findings.
  if (Status read = walk.ReadStatus(); !read) return read;
  ScannedSource scanned = scanner.Finish(source);
  // The table is moved out of scanned, so everything below takes it from analysis instead.
  analysis.LineStarts = std::move(scanned.LineStarts);
  Placer placer(analysis.LineStarts);
  Findings found = std::move(walk.Found());
  EncodingSeen seen;
  std::optional<Finding> wide = FindWideEncoding(source.View(0, kWideEncodingHead));
  if (wide) {
    // One warning says it all; the rest would be noise about every other byte.
    std::erase_if(found, [](const Finding& finding) { return finding.Level != Severity::kError; });
    found.push_back(std::move(*wide));
  } else {
    // Marks where the walk's findings end. The loop below starts here, so only undefined
    // references added by CheckReferences get the final compiler line.
    std::size_t koltOwn = found.size();
    CheckReferences(walk, IsOn("unreferenced-topic", options), found);
    std::optional<std::int32_t> finalLine = walk.FinalCompilerLine();
    for (std::size_t i = koltOwn; i < found.size(); ++i) {
      if (found[i].Id == "undefined-reference") found[i].CompilerLine = finalLine;
    }
    CheckLines(source, analysis.LineStarts, walk, found);
    CheckBytes(scanned, analysis.LineStarts, walk.LineEndsFound().LineFeedEndsLines, found, &seen);
  }
  // Made before the filter, which asks it about each finding that the options keep.
  CheckDirectives directives(source, analysis.LineStarts, scanned.DirectiveLines, found);
  std::erase_if(found, [&](const Finding& finding) {
    return !Keeps(finding, options) || directives.Silences(finding);
  });
  // Stable, so findings that begin at the same offset stay in the order they were added, the
  // walk's first. The rising offsets also suit the line the placer remembers.
  std::stable_sort(found.begin(), found.end(),
                   [](const Finding& a, const Finding& b) { return a.Begin < b.Begin; });
  analysis.Diagnostics.reserve(found.size());
  for (Finding& finding : found) analysis.Diagnostics.push_back(Place(std::move(finding), placer));
  if (options.BuildOutline) analysis.Outline.Topics = BuildOutlineTopics(walk, placer);
  // The checks read from the window after ReadStatus was asked, so a read that failed since then
  // is caught here and no analysis is returned.
  if (!source.Health()) return source.Health();
  // With a wide encoding CheckBytes did not run and seen was never filled, so no memo is made.
  if (IsDefault(options) && !wide) Remember(scanned, walk, seen, directives.Any(), analysis);
  return analysis;
}

// Puts the bytes into a memory file system under a fixed path, so that text in memory goes through
// the same analysis as a file.
SourceAnalysis AnalyseSource(std::string_view bytes, const CheckOptions& options) {
  MemoryFileSystem files;
  const std::string path = "source";
  files.PutView(path, bytes);
  Result<std::unique_ptr<SourceWindow>> source = SourceWindow::Open(files, path);
  Result<SourceAnalysis> analysis = AnalyseSource(files, path, *source.Value(), options);
  return std::move(analysis).Value();
}

bool IsReadableTopicName(std::string_view name) {
  std::int16_t position = 1;
  if (name.empty() || name.size() > 200) return false;
  // The name must come back whole as one word; a name that NextWord would cut short or alter is
  // refused.
  if (NextWord(name, position) != name) return false;
  // A name that "=" or "," would follow in a header is still read whole.
  return true;
}

}  // namespace kolt::check
