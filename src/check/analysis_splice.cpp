// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/analysis_splice.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "check/analysis_parts.h"
#include "check/line_table.h"
#include "check/name_suggestions.h"
#include "check/source_checks.h"
#include "check/source_walk.h"
#include "check/source_window.h"
#include "helpformat/help_file_format.h"
#include "platform/memory_file_system.h"
#include "source/source_file.h"

namespace kolt::check {
namespace {

std::int32_t Offset(std::size_t value) {
  return static_cast<std::int32_t>(value);
}

bool IsNumberFinding(std::string_view id) {
  return id == "predefined-number" || id == "duplicate-number";
}

bool IsReferenceFinding(std::string_view id) {
  return id == "empty-target" || id == "undefined-reference" || id == "reference-case";
}

// The family of checks a diagnostic comes from, in the order in which the
// whole analysis collects them: diagnostics at one offset keep that order.
int Family(const Diagnostic& diagnostic) {
  std::string_view id = diagnostic.Id;
  if (diagnostic.Level == Severity::kError || id == "number-wraps" || IsNumberFinding(id)) return 0;
  if (IsReferenceFinding(id) || id == "unreferenced-topic") return 1;
  if (id == "line-too-long" || id == "cut-mark" || id == "last-line-dropped" ||
      id == "header-like-line" || id == "lost-line" || id == "no-topic" || id == "empty-index") {
    return 2;
  }
  if (id == "check-directive") return 4;
  return 3;
}

// The topic that holds the offset: the last one whose header starts at or
// before it.
std::optional<std::size_t> TopicAt(const std::vector<OutlineTopic>& topics, std::int32_t offset) {
  auto after = std::upper_bound(topics.begin(), topics.end(), offset,
                                [](std::int32_t at, const OutlineTopic& topic) {
                                  return topic.Header && at < topic.Header->Begin.Offset;
                                });
  if (after == topics.begin()) return std::nullopt;
  return static_cast<std::size_t>(after - topics.begin() - 1);
}

// Whether the offset starts a line; and the index of the line.
std::optional<std::size_t> LineIndex(const std::vector<std::int32_t>& starts, std::int32_t offset) {
  auto found = std::lower_bound(starts.begin(), starts.end(), offset);
  if (found == starts.end() || *found != offset) return std::nullopt;
  return static_cast<std::size_t>(found - starts.begin());
}

// The topics that an edit reaches, and their bytes before and after it.
struct Region {
  std::size_t First = 0;
  std::size_t Last = 0;  // included
  std::int32_t Begin = 0;
  std::int32_t OldEnd = 0;
  std::int32_t NewEnd = 0;
  // Whether the topics reach the end of the source: then no header
  // follows them, and they end where the source does.
  bool ToEnd = false;
  // Whether a place at OldEnd is inside the topics read again.
  bool Holds(std::int32_t at) const { return at >= Begin && (at < OldEnd || ToEnd); }
};

std::optional<Region> FindRegion(const SourceAnalysis& analysis, std::int32_t begin,
                                 std::int32_t end, std::int32_t delta, std::int32_t size) {
  const std::vector<OutlineTopic>& topics = analysis.Outline.Topics;
  const std::vector<std::int32_t>& starts = analysis.LineStarts;
  std::optional<std::size_t> first = TopicAt(topics, begin);
  std::optional<std::size_t> last = TopicAt(topics, end);
  if (!first || !last || !topics[*first].Header) return std::nullopt;
  std::size_t i = *first;
  std::size_t j = *last;
  // An edit on a header line may make it text of the topic before.
  auto headerLine = static_cast<std::size_t>(
      std::upper_bound(starts.begin(), starts.end(), topics[i].Header->Begin.Offset) -
      starts.begin());
  if (headerLine >= starts.size() || begin < starts[headerLine]) {
    if (i == 0) return std::nullopt;
    --i;
  }
  // The last line of a topic decides where kolt reads the next header.
  std::int32_t topicEnd = topics[j].End.Offset;
  auto endLine = std::lower_bound(starts.begin(), starts.end(), topicEnd);
  if (endLine == starts.begin()) return std::nullopt;
  if (end >= *(endLine - 1)) ++j;
  bool toEnd = j + 1 >= topics.size();
  if (toEnd) j = topics.size() - 1;
  if (i == 0 || !topics[i].Header || (!toEnd && !topics[j + 1].Header)) return std::nullopt;
  Region region{.First = i,
                .Last = j,
                .Begin = topics[i].Header->Begin.Offset,
                .OldEnd = topics[j].End.Offset,
                .NewEnd = topics[j].End.Offset + delta,
                .ToEnd = toEnd};
  if (toEnd) {
    if (region.OldEnd != size || !LineIndex(starts, region.Begin)) return std::nullopt;
    return region;
  }
  if (region.OldEnd != topics[j + 1].Header->Begin.Offset || region.OldEnd <= end ||
      !LineIndex(starts, region.Begin) || !LineIndex(starts, region.OldEnd)) {
    return std::nullopt;
  }
  return region;
}

// A run of whole topics walked as a source of its own. A header follows
// them, as one does in the source, so that kolt's count of lines ends the
// same way whatever the edit made of the last topic; the run defines the
// header's name only where the walk reports a second definition.
constexpr std::string_view kEndHeader = ".topic kolt_check_run_ends_here";

struct RegionWalk {
  MemoryFileSystem Files;
  std::string Bytes;
  std::int32_t Size = 0;  // of the run, without the header after it
  std::unique_ptr<SourceWindow> Window;
  std::optional<SourceWalk> Walk;
  std::vector<std::int32_t> LineStarts;  // of the run
  bool ToEnd = false;                    // no header after the run
  std::size_t Topics() const { return Walk->Topics().size() - (ToEnd ? 0 : 1); }
};

std::unique_ptr<RegionWalk> WalkRegion(std::string_view bytes, const WalkStart& start, bool toEnd) {
  const std::string path = "region";
  auto run = std::make_unique<RegionWalk>();
  run->ToEnd = toEnd;
  run->Bytes = toEnd ? std::string(bytes)
                     : Concat({bytes, kEndHeader, start.Ends.LineFeedEndsLines ? "\n" : "\r\n"});
  run->Size = Offset(bytes.size());
  run->Files.PutView(path, run->Bytes);
  Result<std::unique_ptr<SourceWindow>> window = SourceWindow::Open(run->Files, path);
  if (!window) return nullptr;
  run->Window = std::move(window).Value();
  run->LineStarts = FindLineStarts(*run->Window);
  while (!run->LineStarts.empty() && run->LineStarts.back() > run->Size) run->LineStarts.pop_back();
  run->Walk.emplace(run->Files, path, *run->Window, start);
  run->Walk->Run();
  return run;
}

// Whether the walk read the run as the whole source reads it: no error, no
// line whose cut swallows the next, nothing that looks at the lines around,
// and the header after it read as one.
bool ReadAlike(RegionWalk& run) {
  SourceWalk& walk = *run.Walk;
  std::int32_t size = run.Size;
  const std::vector<WalkTopic>& topics = walk.Topics();
  if (!walk.ReadStatus() || walk.SawError() || walk.DroppedLastLine() || walk.LostFirstLine() ||
      !walk.HeaderLikeLines().empty() || topics.size() < (run.ToEnd ? 1 : 2) ||
      topics.front().HeaderBegin != 0) {
    return false;
  }
  if (run.ToEnd) {
    if (topics.back().End != size) return false;
  } else if (topics.back().HeaderBegin != size || topics[topics.size() - 2].End != size ||
             run.LineStarts.back() != size) {
    return false;
  }
  return std::none_of(walk.CutLines().begin(), walk.CutLines().end(), [&](std::int32_t start) {
    std::int32_t cut = start + Offset(kLongestSourceLine);
    return cut + 2 > LineEndAt(*run.Window, run.LineStarts, cut);
  });
}

struct NameNumber {
  std::uint16_t Value;
  Numbering How;
  friend bool operator==(const NameNumber&, const NameNumber&) = default;
};

// The running number after the names: the last one given by count or "=".
std::uint16_t CounterAfter(const std::vector<NameNumber>& names, std::uint16_t counter) {
  for (const NameNumber& name : names) {
    if (name.How != Numbering::kPredefined) counter = name.Value;
  }
  return counter;
}

std::uint16_t CounterBefore(const std::vector<OutlineTopic>& topics, std::size_t topic) {
  for (std::size_t t = topic; t-- > 0;) {
    const std::vector<OutlineName>& names = topics[t].Names;
    for (std::size_t n = names.size(); n-- > 0;) {
      if (names[n].How != Numbering::kPredefined) return names[n].ContextNumber;
    }
  }
  return 2;
}

WalkName AsWalkName(const OutlineName& name) {
  return WalkName{.Begin = name.Span.Begin.Offset,
                  .End = name.Span.End.Offset,
                  .Name = name.Name,
                  .Value = name.ContextNumber};
}

WalkMark AsWalkMark(const OutlineMark& mark) {
  return WalkMark{.Open = mark.Whole.Begin.Offset,
                  .Colon = mark.HasColon ? mark.TargetSpan.Begin.Offset - 1 : -1,
                  .Close = mark.Whole.End.Offset - 1};
}

// The number checks of every name, in the order kolt defines them: topic
// by topic, the names of a header last written first.
void CheckNumbers(const std::vector<OutlineTopic>& topics, Findings& found) {
  struct NumberedName {
    std::size_t Topic;
    std::size_t Index;
  };
  constexpr std::size_t kNone = ~std::size_t{0};
  // A table of every number, kept from call to call and cleared where it
  // was used: made afresh, its megabyte would be pages to fault in again
  // at every edit.
  thread_local std::vector<NumberedName> numbers(std::size_t{0xFFFF} + 1, NumberedName{kNone, 0});
  for (std::size_t t = 0; t < topics.size(); ++t) {
    const std::vector<OutlineName>& names = topics[t].Names;
    for (std::size_t n = names.size(); n-- > 0;) {
      const OutlineName& name = names[n];
      if (name.How != Numbering::kPredefined) {
        if (std::optional<std::string_view> standard = PredefinedNameOf(name.ContextNumber)) {
          found.push_back(PredefinedNumberWarning(AsWalkName(name), *standard));
        }
      }
      NumberedName& known = numbers[name.ContextNumber];
      if (known.Topic == kNone) known = NumberedName{t, n};
      if (known.Topic == t) continue;
      found.push_back(DuplicateNumberWarning(AsWalkName(name),
                                             AsWalkName(topics[known.Topic].Names[known.Index])));
      known = NumberedName{t, n};
    }
  }
  for (const OutlineTopic& topic : topics) {
    for (const OutlineName& name : topic.Names) {
      numbers[name.ContextNumber] = NumberedName{kNone, 0};
    }
  }
}

// Places of the text before an edit, in the text after it.
class EditMap {
 public:
  EditMap(const SourceEdit& edit, const Region& region, std::int32_t lineDelta,
          const std::vector<std::int32_t>& newStarts)
      : begin_(edit.Begin),
        end_(edit.Begin + Offset(edit.Removed.size())),
        delta_(region.NewEnd - region.OldEnd),
        oldEnd_(region.OldEnd),
        lineDelta_(lineDelta),
        newStarts_(newStarts) {}

  SourcePosition operator()(SourcePosition position) const {
    if (position.Offset < begin_) return position;
    if (position.Offset >= oldEnd_) {
      position.Offset += delta_;
      position.Line += lineDelta_;
      return position;
    }
    return PositionAt(newStarts_, std::max(position.Offset, end_) + delta_);
  }
  SourceSpan operator()(const SourceSpan& span) const {
    return {(*this)(span.Begin), (*this)(span.End)};
  }

  // For the places after the topics read again: only moved.
  void Shift(SourcePosition& position) const {
    position.Offset += delta_;
    position.Line += lineDelta_;
  }
  void Shift(SourceSpan& span) const {
    Shift(span.Begin);
    Shift(span.End);
  }

 private:
  std::int32_t begin_;
  std::int32_t end_;
  std::int32_t delta_;
  std::int32_t oldEnd_;
  std::int32_t lineDelta_;
  const std::vector<std::int32_t>& newStarts_;
};

void ShiftTopic(OutlineTopic& topic, const EditMap& map) {
  if (topic.Header) map.Shift(*topic.Header);
  for (OutlineName& name : topic.Names) {
    map.Shift(name.Span);
    if (name.NumberSpan) map.Shift(*name.NumberSpan);
  }
  if (topic.FirstTextLine) map.Shift(*topic.FirstTextLine);
  for (OutlineMark& mark : topic.Marks) {
    map.Shift(mark.Whole);
    map.Shift(mark.Shown);
    map.Shift(mark.TargetSpan);
  }
  map.Shift(topic.End);
}

// Counted names after the topics read again follow the running number, up
// to the first name with "=".
void Renumber(std::vector<OutlineTopic>& topics, std::size_t from, std::uint16_t counter) {
  for (std::size_t t = from; t < topics.size(); ++t) {
    for (OutlineName& name : topics[t].Names) {
      if (name.How == Numbering::kExplicit) return;
      if (name.How == Numbering::kCounted) name.ContextNumber = ++counter;
    }
  }
}

std::size_t Count(std::string_view bytes, char c) {
  return static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), c));
}

bool LineFeedEndsLines(std::size_t carriageReturns, std::size_t lineFeeds) {
  return lineFeeds > 0 && carriageReturns == 0;
}

// The first place of one encoding in the whole source after the edit, when
// it is known without reading the rest: none when it was inside the topics
// read again and they no longer hold one.
std::optional<std::optional<std::int32_t>> FirstAfterEdit(std::optional<std::int32_t> before,
                                                          std::optional<std::int32_t> inRegion,
                                                          const Region& region) {
  if (before && *before < region.Begin) return before;
  if (inRegion) return std::optional<std::int32_t>(*inRegion + region.Begin);
  if (!before) return before;
  if (*before < region.OldEnd) return std::nullopt;
  return std::optional<std::int32_t>(*before + region.NewEnd - region.OldEnd);
}

// The reference checks of the marks whose findings may change. `first`
// holds, for each key checked, the first spelling among all marks, which
// kolt's warning shows.
class ReferenceChecks {
 public:
  ReferenceChecks(const AnalysisMemo& memo, const std::vector<OutlineTopic>& topics,
                  const std::vector<const std::string*>& first)
      : memo_(memo), topics_(topics), first_(first) {}

  void Check(const OutlineMark& mark, TargetKeys::Key key, Findings& found) {
    WalkMark walked = AsWalkMark(mark);
    auto definition = memo_.Definitions.find(mark.Target);
    if (definition == memo_.Definitions.end()) {
      const std::string& spelling = first_[key] != nullptr ? *first_[key] : mark.Target;
      CheckMarkTarget(walked, mark.Target, nullptr, spelling, Suggestions(mark.Target), found);
      return;
    }
    if (definition->second == mark.Target) return;
    WalkName name = DefinedAt(definition->second);
    CheckMarkTarget(walked, mark.Target, &name, {}, {}, found);
  }

 private:
  const std::vector<std::string>& Suggestions(const std::string& target) {
    auto [known, added] = suggestions_.try_emplace(target);
    if (added) known->second = memo_.Suggester.Suggest(target);
    return known->second;
  }

  WalkName DefinedAt(const std::string& name) {
    auto [known, added] = places_.try_emplace(name);
    if (added) {
      for (const OutlineTopic& topic : topics_) {
        for (const OutlineName& defined : topic.Names) {
          if (defined.Name == name) known->second = AsWalkName(defined);
        }
      }
    }
    return known->second;
  }

  const AnalysisMemo& memo_;
  const std::vector<OutlineTopic>& topics_;
  const std::vector<const std::string*>& first_;
  std::unordered_map<std::string, std::vector<std::string>> suggestions_;
  std::unordered_map<std::string, WalkName> places_;
};

// The names that came and went among the topics read again, by spelling.
// Names that stayed but changed their order among themselves count as
// gone and come again: suggestions of equal rank follow that order.
struct NameChange {
  std::vector<std::string> Gone;
  std::vector<std::string> Come;
  bool Any() const { return !Gone.empty() || !Come.empty(); }
};

NameChange ChangeOfNames(const std::vector<std::string_view>& before,
                         const std::vector<std::string_view>& after) {
  auto holds = [](const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  NameChange change;
  std::vector<std::string_view> stayedBefore;
  std::vector<std::string_view> stayedAfter;
  for (std::string_view name : before) {
    if (holds(after, name)) {
      stayedBefore.push_back(name);
    } else {
      change.Gone.emplace_back(name);
    }
  }
  for (std::string_view name : after) {
    if (holds(before, name)) {
      stayedAfter.push_back(name);
    } else {
      change.Come.emplace_back(name);
    }
  }
  if (stayedBefore != stayedAfter) {
    change.Gone.assign(before.begin(), before.end());
    change.Come.assign(after.begin(), after.end());
  }
  return change;
}

std::vector<NameNumber> NumbersOf(const std::vector<OutlineTopic>& topics, std::size_t first,
                                  std::size_t last) {
  std::vector<NameNumber> numbers;
  for (std::size_t t = first; t <= last; ++t) {
    for (const OutlineName& name : topics[t].Names)
      numbers.push_back({name.ContextNumber, name.How});
  }
  return numbers;
}

std::vector<NameNumber> NumbersOf(const RegionWalk& run) {
  std::vector<NameNumber> numbers;
  for (std::size_t t = 0; t < run.Topics(); ++t) {
    for (const WalkName& name : run.Walk->Topics()[t].Names) {
      numbers.push_back({name.Value, NumberingOf(name.How)});
    }
  }
  return numbers;
}

}  // namespace

bool SpliceAnalysis(SourceAnalysis& analysis, std::string_view after, const SourceEdit& edit) {
  AnalysisMemo& memo = analysis.Memo;
  if (!memo.Usable || memo.AnyDirective || memo.HeaderLikeLines > 0 ||
      analysis.LineStarts.empty()) {
    return false;
  }
  auto removed = Offset(edit.Removed.size());
  std::int32_t delta = edit.InsertedLength - removed;
  std::int32_t editEnd = edit.Begin + removed;
  // The first bytes tell a wide encoding.
  if (edit.Begin < Offset(kWideEncodingHead) + 4 || edit.InsertedLength < 0 ||
      static_cast<std::size_t>(edit.Begin) + static_cast<std::size_t>(edit.InsertedLength) >
          after.size()) {
    return false;
  }
  std::string_view inserted = after.substr(static_cast<std::size_t>(edit.Begin),
                                           static_cast<std::size_t>(edit.InsertedLength));
  std::size_t carriageReturns =
      memo.CarriageReturns - Count(edit.Removed, '\r') + Count(inserted, '\r');
  std::size_t lineFeeds = memo.LineFeeds - Count(edit.Removed, '\n') + Count(inserted, '\n');
  bool lineFeedMode = LineFeedEndsLines(memo.CarriageReturns, memo.LineFeeds);
  if (LineFeedEndsLines(carriageReturns, lineFeeds) != lineFeedMode) return false;

  std::optional<Region> found =
      FindRegion(analysis, edit.Begin, editEnd, delta, Offset(after.size()) - delta);
  if (!found) return false;
  const Region region = *found;
  std::vector<OutlineTopic>& topics = analysis.Outline.Topics;
  std::optional<std::int32_t> fullIndexAt;
  for (const Diagnostic& diagnostic : analysis.Diagnostics) {
    if (diagnostic.Level != Severity::kError) continue;
    if (region.Holds(diagnostic.Span.Begin.Offset)) {
      return false;
    }
    if (!fullIndexAt) fullIndexAt = diagnostic.Span.Begin.Offset;
  }

  // The topics' bytes after the edit, and before it.
  auto newSize = static_cast<std::size_t>(region.NewEnd - region.Begin);
  std::string_view newBytes = after.substr(static_cast<std::size_t>(region.Begin), newSize);
  if (newBytes.find("kolt-check") != std::string_view::npos) return false;
  std::string oldBytes(newBytes);
  oldBytes.replace(static_cast<std::size_t>(edit.Begin - region.Begin),
                   static_cast<std::size_t>(edit.InsertedLength), edit.Removed);
  WalkStart start{.Ends = LineEnds{.LineFeedEndsLines = lineFeedMode},
                  .ContextCounter = CounterBefore(topics, region.First)};
  std::unique_ptr<RegionWalk> now = WalkRegion(newBytes, start, region.ToEnd);
  std::unique_ptr<RegionWalk> before = WalkRegion(oldBytes, start, region.ToEnd);
  if (!now || !before || !ReadAlike(*now) || before->Topics() != region.Last - region.First + 1) {
    return false;
  }
  SourceWalk& walk = *now->Walk;

  // Names: none defined twice; a change of numbers must leave kolt's index
  // as full or not as it was.
  std::vector<const OutlineName*> oldNames;
  for (std::size_t t = region.First; t <= region.Last; ++t) {
    for (const OutlineName& name : topics[t].Names) oldNames.push_back(&name);
  }
  auto isOld = [&](std::string_view name) {
    return std::any_of(oldNames.begin(), oldNames.end(),
                       [&](const OutlineName* old) { return FoldedEqual(old->Name, name); });
  };
  std::size_t newNameCount = 0;
  for (std::size_t t = 0; t < now->Topics(); ++t) {
    for (const WalkName& name : walk.Topics()[t].Names) {
      ++newNameCount;
      if (memo.Definitions.contains(name.Name) && !isOld(name.Name)) return false;
    }
  }
  std::vector<NameNumber> oldNumbers = NumbersOf(topics, region.First, region.Last);
  std::vector<NameNumber> newNumbers = NumbersOf(*now);
  bool renumbered = oldNumbers != newNumbers;
  std::size_t nameCount = memo.Definitions.size() - oldNames.size() + newNameCount;
  if (renumbered && (fullIndexAt ? *fullIndexAt > region.Begin : nameCount >= kMaxIndexEntries)) {
    return false;
  }
  // Where each encoding is first met.
  Findings regionFound = std::move(walk.Found());
  std::erase_if(regionFound, [](const Finding& finding) { return IsNumberFinding(finding.Id); });
  CheckLines(*now->Window, now->LineStarts, walk, regionFound);
  EncodingSeen seen;
  CheckBytes(*now->Window, now->LineStarts, lineFeedMode, regionFound, &seen);
  std::erase_if(regionFound, [&](const Finding& finding) {
    return finding.Id == "no-topic" || finding.Id == "empty-index" ||
           finding.Id == "mixed-encoding" || (!region.ToEnd && finding.Begin >= now->Size);
  });
  std::optional<std::optional<std::int32_t>> firstUtf8 =
      FirstAfterEdit(memo.FirstUtf8, seen.FirstUtf8, region);
  std::optional<std::optional<std::int32_t>> firstOther =
      FirstAfterEdit(memo.FirstOther, seen.FirstOther, region);
  if (!firstUtf8 || !firstOther) return false;

  // From here on the edit is followed.
  std::vector<std::int32_t>& starts = analysis.LineStarts;
  std::size_t beginLine = *LineIndex(starts, region.Begin);
  // Without a header after them, the topics' lines are the last ones.
  std::size_t endLine = region.ToEnd ? starts.size() : *LineIndex(starts, region.OldEnd);
  std::size_t newLines = now->LineStarts.size() - (region.ToEnd ? 0 : 1);
  auto lineDelta =
      static_cast<std::int32_t>(newLines) - static_cast<std::int32_t>(endLine - beginLine);
  std::vector<std::int32_t> newStarts;
  newStarts.reserve(static_cast<std::size_t>(static_cast<std::int32_t>(starts.size()) + lineDelta));
  newStarts.insert(newStarts.end(), starts.begin(),
                   starts.begin() + static_cast<std::ptrdiff_t>(beginLine));
  for (std::size_t line = 0; line < newLines; ++line)
    newStarts.push_back(now->LineStarts[line] + region.Begin);
  for (std::size_t line = endLine; line < starts.size(); ++line)
    newStarts.push_back(starts[line] + delta);
  EditMap map(edit, region, lineDelta, newStarts);

  // Targets whose marks may read otherwise: names defined, undefined or
  // moved, and targets defined nowhere, whose first spelling kolt shows.
  std::vector<std::string> recheck;
  Placer regionPlacer(newStarts, region.Begin);
  std::vector<OutlineTopic> newTopics = BuildOutlineTopics(walk, regionPlacer);
  if (!region.ToEnd) newTopics.pop_back();
  for (std::size_t t = region.First; t <= region.Last; ++t) {
    for (const OutlineMark& mark : topics[t].Marks) {
      if (!memo.Definitions.contains(mark.Target)) recheck.push_back(mark.Target);
    }
  }
  std::vector<std::string_view> oldSpellings;
  std::vector<std::string_view> newSpellings;
  for (const OutlineName* old : oldNames) oldSpellings.push_back(old->Name);
  for (const OutlineTopic& topic : newTopics) {
    for (const OutlineName& name : topic.Names) newSpellings.push_back(name.Name);
  }
  NameChange names = ChangeOfNames(oldSpellings, newSpellings);
  for (const OutlineName* old : oldNames) {
    bool same = false;
    for (const OutlineTopic& topic : newTopics) {
      for (const OutlineName& name : topic.Names) {
        same = same || (name.Name == old->Name && name.Span == map(old->Span));
      }
    }
    if (!same) recheck.push_back(old->Name);
    memo.Definitions.erase(old->Name);
  }
  for (const OutlineTopic& topic : newTopics) {
    for (const OutlineName& name : topic.Names) {
      if (!isOld(name.Name)) recheck.push_back(name.Name);
      memo.Definitions.try_emplace(name.Name, name.Name);
    }
  }
  for (const OutlineTopic& topic : newTopics) {
    for (const OutlineMark& mark : topic.Marks) {
      if (!memo.Definitions.contains(mark.Target)) recheck.push_back(mark.Target);
    }
  }

  // The names that may be suggested: those of the topics read again in
  // their places, those after them moved where topics came or went.
  std::size_t oldCount = region.Last - region.First + 1;
  std::int64_t topicShift =
      static_cast<std::int64_t>(now->Topics()) - static_cast<std::int64_t>(oldCount);
  if (names.Any() || topicShift != 0) {
    for (const OutlineName* old : oldNames) memo.Suggester.Remove(old->Name);
    if (topicShift != 0) {
      memo.Suggester.MovePlaces(NamePlace(region.Last + 1, 0), topicShift * kTopicPlaces);
    }
    for (std::size_t t = 0; t < newTopics.size(); ++t) {
      for (std::size_t n = 0; n < newTopics[t].Names.size(); ++n) {
        memo.Suggester.Add(newTopics[t].Names[n].Name, NamePlace(region.First + t, n));
      }
    }
  }

  // The outline: the topics read again in place of the old, those after
  // them moved and, where the running number changed, numbered again.
  std::uint16_t counterOld = CounterAfter(oldNumbers, start.ContextCounter);
  std::uint16_t counterNew = CounterAfter(newNumbers, start.ContextCounter);
  auto firstAfter = static_cast<std::ptrdiff_t>(region.Last + 1);
  for (auto topic = topics.begin() + firstAfter; topic != topics.end(); ++topic)
    ShiftTopic(*topic, map);
  topics.erase(topics.begin() + static_cast<std::ptrdiff_t>(region.First),
               topics.begin() + firstAfter);
  topics.insert(topics.begin() + static_cast<std::ptrdiff_t>(region.First),
                std::make_move_iterator(newTopics.begin()),
                std::make_move_iterator(newTopics.end()));
  std::size_t afterRegion = region.First + now->Topics();
  if (counterNew != counterOld) Renumber(topics, afterRegion, counterNew);
  TargetKeys& targets = memo.Targets;
  targets.Replace(region.First, oldCount,
                  std::span<const OutlineTopic>(topics).subspan(region.First, now->Topics()),
                  memo.Definitions);
  for (const std::vector<std::string>* list : {&names.Gone, &names.Come}) {
    for (const std::string& name : *list) targets.Redefine(name, memo.Definitions.contains(name));
  }

  // The keys to check again: those above, and the targets defined nowhere
  // for which a name that came or went is, or was, a suggestion.
  std::vector<char> checked(targets.KeyCount(), 0);
  bool anyChecked = false;
  for (const std::string& target : recheck) {
    if (std::optional<TargetKeys::Key> key = targets.Find(target)) {
      checked[*key] = 1;
      anyChecked = true;
    }
  }
  if (names.Any()) {
    for (TargetKeys::Key key : targets.Undefined()) {
      if (checked[key]) continue;
      for (const std::vector<std::string>* list : {&names.Gone, &names.Come}) {
        for (const std::string& name : *list) {
          if (!checked[key] && NameSuggester::Considers(targets.Spelling(key), name)) {
            checked[key] = 1;
            anyChecked = true;
          }
        }
      }
    }
  }

  // The marks elsewhere whose keys are checked again, and the first
  // spelling of each such key among all marks.
  std::vector<const std::string*> firstSpelling(targets.KeyCount(), nullptr);
  std::vector<std::pair<std::size_t, std::size_t>> affected;  // topic, mark
  std::vector<std::int32_t> affectedAt;
  if (anyChecked) {
    for (std::size_t t = 0; t < topics.size(); ++t) {
      const std::vector<TargetKeys::Key>& row = targets.Row(t);
      for (std::size_t m = 0; m < row.size(); ++m) {
        TargetKeys::Key key = row[m];
        if (!checked[key]) continue;
        const OutlineMark& mark = topics[t].Marks[m];
        if (firstSpelling[key] == nullptr) firstSpelling[key] = &mark.Target;
        if (t >= region.First && t < afterRegion) continue;
        affected.emplace_back(t, m);
        affectedAt.push_back(mark.Whole.Begin.Offset);
        affectedAt.push_back(mark.TargetSpan.Begin.Offset);
      }
    }
    std::sort(affectedAt.begin(), affectedAt.end());
  }

  // The diagnostics: those outside the topics kept and moved, those of the
  // topics found again, and those that depend on the whole source made again.
  std::vector<Diagnostic> diagnostics;
  diagnostics.reserve(analysis.Diagnostics.size() + regionFound.size());
  for (Diagnostic& diagnostic : analysis.Diagnostics) {
    std::int32_t at = diagnostic.Span.Begin.Offset;
    if (region.Holds(at) || IsNumberFinding(diagnostic.Id) || diagnostic.Id == "mixed-encoding") {
      continue;
    }
    diagnostic.Span = map(diagnostic.Span);
    for (RelatedNote& note : diagnostic.Notes) note.Span = map(note.Span);
    for (Suggestion& fix : diagnostic.Suggestions) fix.Span = map(fix.Span);
    if (IsReferenceFinding(diagnostic.Id) &&
        std::binary_search(affectedAt.begin(), affectedAt.end(), diagnostic.Span.Begin.Offset)) {
      continue;
    }
    diagnostics.push_back(std::move(diagnostic));
  }
  for (Finding& finding : regionFound)
    diagnostics.push_back(Place(std::move(finding), regionPlacer));
  Findings wholeFound;
  CheckNumbers(topics, wholeFound);
  ReferenceChecks references(memo, topics, firstSpelling);
  for (std::size_t t = region.First; t < afterRegion; ++t) {
    const std::vector<TargetKeys::Key>& row = targets.Row(t);
    for (std::size_t m = 0; m < row.size(); ++m) {
      references.Check(topics[t].Marks[m], row[m], wholeFound);
    }
  }
  for (auto [t, m] : affected) references.Check(topics[t].Marks[m], targets.Row(t)[m], wholeFound);
  if (*firstUtf8 && *firstOther) {
    wholeFound.push_back(MixedEncodingWarning(newStarts, **firstUtf8, **firstOther));
  }
  Placer placer(newStarts);
  for (Finding& finding : wholeFound) diagnostics.push_back(Place(std::move(finding), placer));

  // kolt's count of lines, which its messages show.
  auto lines =
      static_cast<std::uint16_t>(static_cast<std::uint16_t>(walk.CompilerLineCount()) -
                                 static_cast<std::uint16_t>(before->Walk->CompilerLineCount()));
  memo.CompilerLines =
      static_cast<std::int16_t>(static_cast<std::uint16_t>(memo.CompilerLines) + lines);
  for (Diagnostic& diagnostic : diagnostics) {
    if (!memo.SawError && diagnostic.Id == "undefined-reference") {
      diagnostic.CompilerLine = memo.CompilerLines;
    } else if (diagnostic.StopsCompiler && diagnostic.CompilerLine &&
               diagnostic.Span.Begin.Offset >= region.NewEnd) {
      diagnostic.CompilerLine =
          static_cast<std::int16_t>(static_cast<std::uint16_t>(*diagnostic.CompilerLine) + lines);
    }
  }
  std::stable_sort(diagnostics.begin(), diagnostics.end(),
                   [](const Diagnostic& a, const Diagnostic& b) {
                     if (a.Span.Begin.Offset != b.Span.Begin.Offset)
                       return a.Span.Begin.Offset < b.Span.Begin.Offset;
                     return Family(a) < Family(b);
                   });
  analysis.Diagnostics = std::move(diagnostics);
  starts = std::move(newStarts);
  memo.CarriageReturns = carriageReturns;
  memo.LineFeeds = lineFeeds;
  memo.FirstUtf8 = *firstUtf8;
  memo.FirstOther = *firstOther;
  return true;
}

}  // namespace kolt::check
