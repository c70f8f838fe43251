// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// An analysis brought up to date with an edit must be the analysis of the
// edited text, field by field: random edits of sources with every kind of
// line, each compared with AnalyseSource of the text after it.

#include "check/analysis_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "common/short_string.h"
#include "support/temp_dir.h"

namespace kolt::check {
namespace {

void Put(std::ostream& out, const SourcePosition& position) {
  out << position.Offset << "/" << position.Line << ":" << position.Column;
}

void Put(std::ostream& out, const SourceSpan& span) {
  Put(out, span.Begin);
  out << "-";
  Put(out, span.End);
}

// Every field of the analysis, one line each.
std::string Described(const SourceAnalysis& analysis) {
  std::ostringstream out;
  for (const Diagnostic& diagnostic : analysis.Diagnostics) {
    Put(out, diagnostic.Span);
    out << " " << static_cast<int>(diagnostic.Level) << " " << diagnostic.Id << " "
        << diagnostic.Text << " stops=" << diagnostic.StopsCompiler
        << " line=" << diagnostic.CompilerLine.value_or(-99999) << "\n";
    for (const RelatedNote& note : diagnostic.Notes) {
      out << "  note ";
      Put(out, note.Span);
      out << " " << note.Text << "\n";
    }
    for (const Suggestion& fix : diagnostic.Suggestions) {
      out << "  fix ";
      Put(out, fix.Span);
      out << " " << fix.Replacement << "\n";
    }
  }
  for (const OutlineTopic& topic : analysis.Outline.Topics) {
    out << "topic ";
    if (topic.Header) Put(out, *topic.Header);
    out << " first ";
    if (topic.FirstTextLine) Put(out, *topic.FirstTextLine);
    out << " end ";
    Put(out, topic.End);
    out << "\n";
    for (const OutlineName& name : topic.Names) {
      out << "  name " << name.Name << " ";
      Put(out, name.Span);
      out << " " << name.ContextNumber << " " << static_cast<int>(name.How);
      if (name.NumberSpan) Put(out << " ", *name.NumberSpan);
      out << "\n";
    }
    for (const OutlineMark& mark : topic.Marks) {
      out << "  mark " << mark.Target << " " << mark.HasColon << " ";
      Put(out, mark.Whole);
      out << " ";
      Put(out, mark.Shown);
      out << " ";
      Put(out, mark.TargetSpan);
      out << "\n";
    }
  }
  for (std::int32_t start : analysis.LineStarts) out << start << " ";
  return out.str();
}

// What a memo keeps about the marks' targets and the names to suggest, in
// terms that do not depend on the numbers its keys happen to have.
std::string DescribedReferences(const AnalysisMemo& memo) {
  std::ostringstream out;
  const TargetKeys& targets = memo.Targets;
  for (std::size_t t = 0; t < targets.Rows(); ++t) {
    out << "row";
    for (TargetKeys::Key key : targets.Row(t))
      out << " " << UpperCaseAsciiString(targets.Spelling(key));
    out << "\n";
  }
  std::vector<std::string> undefined;
  for (TargetKeys::Key key : targets.Undefined()) {
    undefined.push_back(UpperCaseAsciiString(targets.Spelling(key)));
  }
  std::sort(undefined.begin(), undefined.end());
  out << "undefined";
  for (const std::string& target : undefined) out << " " << target;
  out << "\nnames";
  for (const std::string& name : memo.Suggester.Names()) out << " " << name;
  return out.str();
}

// Lines of every kind the reader and the checks tell apart: headers with
// counted, explicit and predefined numbers, marks with and without a
// colon, undefined and other-case targets, indented examples and a header
// shown in one, comments and a directive, a TAB, UTF-8, a long line.
std::string Source(std::string_view lineEnd) {
  std::vector<std::string> lines = {
      ".topic Intro, Welcome = 12",
      "See {the index:Index} and {Missing}, or {intro} for a start.",
      "Wrapped text that goes on",
      "for two lines.",
      "",
      "  An indented example line",
      "  .topic Shown",
      "",
      "; a comment line",
      "; kolt-check: disable-next-line=tab-character",
      "A\tTAB here and there.",
      ".topic Index",
      "Back to {Intro}, or caf\xC3\xA9 {Cascade}. {Indx} is misspelt.",
      "   indented {Welcome} text",
      "Text with {{ a doubled brace and a } alone.",
      std::string(240, 'x') + " {Intro}",
      ".topic Cascade",
      "Windows side by side.",
      "More text: {the intro:Intro}.",
      ".topic WELCOME",
      "Last topic text.",
  };
  // Most of a real source is plain text, where most edits are typed.
  for (std::size_t at : {19u, 16u, 11u, 2u}) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                 {"Plain words of text in a paragraph,", "and some more words that follow them."});
  }
  std::string text;
  for (const std::string& line : lines) text += line + std::string(lineEnd);
  return text;
}

// A random edit: mostly letters and blanks, so that many take the short
// way, and now and then any byte that changes how kolt reads the line.
SourceEdit RandomEdit(std::mt19937& random, const std::string& text, std::string& inserted) {
  static const std::string kPlain = "abcXYZ  09=,:.";
  static const std::string kOther = "{}\t\n\r;.\xC3\xA9\x1A";
  std::uniform_int_distribution<std::size_t> offset(0, text.size());
  SourceEdit edit;
  edit.Begin = static_cast<std::int32_t>(offset(random));
  std::size_t removed = std::uniform_int_distribution<std::size_t>(0, 4)(random);
  removed = std::min(removed, text.size() - static_cast<std::size_t>(edit.Begin));
  edit.Removed = text.substr(static_cast<std::size_t>(edit.Begin), removed);
  inserted.clear();
  std::size_t count = std::uniform_int_distribution<std::size_t>(0, 4)(random);
  for (std::size_t i = 0; i < count; ++i) {
    bool other = std::uniform_int_distribution<int>(0, 19)(random) == 0;
    const std::string& pool = other ? kOther : kPlain;
    inserted += pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)];
  }
  edit.InsertedLength = static_cast<std::int32_t>(inserted.size());
  return edit;
}

// Chains of edits, each chain from the source as given, so that the source
// stays mostly what it was.
void EditRandomly(const std::string& source, unsigned seed, int edits) {
  constexpr int kChain = 25;
  std::mt19937 random(seed);
  std::string text;
  SourceAnalysis analysis;
  int updated = 0;
  for (int i = 0; i < edits; ++i) {
    if (i % kChain == 0) {
      text = source;
      analysis = AnalyseSource(text);
    }
    std::string inserted;
    SourceEdit edit = RandomEdit(random, text, inserted);
    std::string after = text;
    after.replace(static_cast<std::size_t>(edit.Begin), edit.Removed.size(), inserted);
    SourceAnalysis full = AnalyseSource(after);
    SourceAnalysis followed = analysis;
    if (UpdateAnalysis(followed, after, edit)) {
      ++updated;
      ASSERT_EQ(Described(followed), Described(full))
          << "seed " << seed << ", edit " << i << " at " << edit.Begin << ": \"" << edit.Removed
          << "\" -> \"" << inserted << "\"";
    } else {
      EXPECT_EQ(Described(followed), Described(analysis)) << "a refused edit changed it";
    }
    text = std::move(after);
    analysis = std::move(full);
  }
  // Most edits stay inside a line of text: the short way must be taken often
  // for the comparison to mean anything.
  EXPECT_GT(updated, edits / 5) << "seed " << seed;
}

TEST(AnalysisUpdateTest, RandomEditsGiveTheAnalysisOfTheEditedText) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    EditRandomly(Source(seed % 2 == 0 ? "\r\n" : "\n"), seed, 400);
  }
}

TEST(AnalysisUpdateTest, RandomEditsOfTheProjectsSources) {
  for (const char* name : {"/examples/kolt-guide.txt", "/examples/inkpad.txt"}) {
    SCOPED_TRACE(name);
    EditRandomly(testing::ReadFileBytes(std::string(KOLT_SOURCE_ROOT) + name), 7, 300);
  }
}

// Each edit the short way refuses, with the reason it must.
TEST(AnalysisUpdateTest, EditsThatChangeHowKoltReadsALineAreRefused) {
  const std::string text = ".topic A\nSome {text:B} here.\n  .topic C\n.topic B\nEnd.\n";
  struct Case {
    const char* Name;
    std::int32_t Begin;
    std::string Removed;
    std::string Inserted;
    bool Updated;
  };
  const std::vector<Case> cases = {
      {"a letter inside a line of text", 11, "", "x", true},
      {"a letter in a header", 3, "", "x", false},
      {"a line end", 11, "", "\n", false},
      {"a brace", 11, "", "{", false},
      {"next to a mark", 14, "", "x", false},
      {"inside a mark", 17, "", "x", false},
      {"the line's first character", 9, "S", "s", false},
      {"a character beyond ASCII", 11, "", "\xC3\xA9", false},
      {"a header shown in an indented line", 32, "", "x", false},
      {"the last topic", 50, "", "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string after = text;
    after.replace(static_cast<std::size_t>(c.Begin), c.Removed.size(), c.Inserted);
    SourceAnalysis analysis = AnalyseSource(text);
    SourceEdit edit{c.Begin, c.Removed, static_cast<std::int32_t>(c.Inserted.size())};
    EXPECT_EQ(UpdateAnalysis(analysis, after, edit), c.Updated);
    EXPECT_EQ(Described(analysis), Described(AnalyseSource(c.Updated ? after : text)));
  }
}

}  // namespace
}  // namespace kolt::check

namespace kolt::check {
namespace {

// Many topics without kolt's errors, so that edits of headers, marks and
// lines are followed: counted, explicit and predefined numbers, numbers met
// twice, undefined and other-case targets, targets a name's letters with a
// separator, a TAB, UTF-8, a long line.
std::string TopicsSource(std::string_view lineEnd, int topics) {
  std::string text = ".topic Start\nThe first topic.\n\n";
  for (int t = 0; t < topics; ++t) {
    std::string n = std::to_string(t);
    std::string header = ".topic Name" + n + ", Other" + n;
    if (t % 7 == 3) header += " = " + std::to_string(100 + t % 5);
    if (t == 5) header += ", Index";
    std::vector<std::string> lines = {
        header,
        "Text with {a mark:Name" + std::to_string((t * 3 + 1) % topics) + "} and {other" +
            std::to_string((t + 2) % topics) + "} in it.",
        "More words, {Missing" + std::to_string(t % 3) + "} and {Nme" + std::to_string(t) + "}.",
        "",
    };
    if (t % 4 == 1) lines.insert(lines.begin() + 2, "  an indented line\twith a TAB");
    if (t % 5 == 2) lines.insert(lines.begin() + 2, "caf\xC3\xA9 and more text");
    if (t == 9) lines.insert(lines.begin() + 2, std::string(250, 'y') + " end of it");
    // Suggested for the letters of a name written with a separator.
    if (t % 3 == 0) {
      lines.insert(lines.begin() + 2, "See {Name_" + std::to_string((t + 4) % topics) + "}.");
    }
    for (const std::string& line : lines) text += line + "\n";
  }
  text += ".topic Last\nThe last topic.\n";
  if (lineEnd != "\n") {
    std::string converted;
    for (char c : text) converted += c == '\n' ? std::string(lineEnd) : std::string(1, c);
    text = converted;
  }
  return text;
}

// An edit of the structure: a line end added or removed, a line deleted or
// added, a letter in a mark's target or a header, a span across topics.
SourceEdit StructuralEdit(std::mt19937& random, const std::string& text, std::string& inserted) {
  auto pick = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  auto lineStart = [&](std::size_t at) {
    std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
    return start == std::string::npos ? 0 : start + 1;
  };
  SourceEdit edit;
  std::size_t at = pick(0, text.size() - 1);
  std::size_t removed = 0;
  inserted.clear();
  switch (pick(0, 9)) {
    case 0:  // a line end
      inserted = "\n";
      break;
    case 1: {  // a whole line removed
      at = lineStart(at);
      std::size_t end = text.find('\n', at);
      removed = (end == std::string::npos ? text.size() : end + 1) - at;
      break;
    }
    case 2: {  // a letter in a mark's target
      std::size_t open = text.find('{', at);
      if (open == std::string::npos) break;
      at = open + pick(1, 6);
      removed = pick(0, 1);
      inserted = std::string(1, "aXe:NO"[pick(0, 5)]);
      break;
    }
    case 3: {  // a letter in a header
      std::size_t header = text.find("\n.topic", at);
      if (header == std::string::npos) break;
      at = header + 1 + pick(0, 16);
      removed = pick(0, 1);
      inserted = std::string(1, "aZ, =9."[pick(0, 6)]);
      break;
    }
    case 4:  // a new header line
      at = lineStart(at);
      inserted = ".topic Added" + std::to_string(pick(0, 3)) + "\n";
      break;
    case 5:  // across topics
      removed = pick(1, 200);
      break;
    case 6:  // a line end removed
      at = text.find('\n', at);
      if (at == std::string::npos) at = text.size() - 1;
      removed = 1;
      break;
    case 7: {  // in the last topic, up to the end of the source
      at = text.rfind(".topic") + pick(0, 24);
      removed = pick(0, 2);
      inserted = std::vector<std::string>{"\n", "x", "{Name3}", ".topic End\n", ""}[pick(0, 4)];
      break;
    }
    default:  // a mark or a brace
      inserted = std::string(pick(0, 1) ? "{Name2}" : "}");
      break;
  }
  at = std::min(at, text.size());
  removed = std::min(removed, text.size() - at);
  edit.Begin = static_cast<std::int32_t>(at);
  edit.Removed = text.substr(at, removed);
  edit.InsertedLength = static_cast<std::int32_t>(inserted.size());
  return edit;
}

// Chains of structural edits, every third one undone by the next.
void EditStructure(const std::string& source, unsigned seed, int edits) {
  std::mt19937 random(seed);
  std::string text = source;
  SourceAnalysis analysis = AnalyseSource(text);
  ASSERT_TRUE(analysis.Memo.Usable);
  int updated = 0;
  std::optional<std::pair<SourceEdit, std::string>> undo;
  for (int i = 0; i < edits; ++i) {
    if (i % 40 == 0) {
      text = source;
      analysis = AnalyseSource(text);
      undo.reset();
    }
    std::string inserted;
    SourceEdit edit;
    if (undo && i % 3 == 0) {
      std::tie(edit, inserted) = *undo;
      undo.reset();
    } else {
      edit = StructuralEdit(random, text, inserted);
      undo = {SourceEdit{edit.Begin, inserted, static_cast<std::int32_t>(edit.Removed.size())},
              edit.Removed};
    }
    std::string after = text;
    after.replace(static_cast<std::size_t>(edit.Begin), edit.Removed.size(), inserted);
    SourceAnalysis full = AnalyseSource(after);
    SourceAnalysis followed = analysis;
    if (UpdateAnalysis(followed, after, edit)) {
      ++updated;
      ASSERT_EQ(Described(followed), Described(full))
          << "seed " << seed << ", edit " << i << " at " << edit.Begin << ": \"" << edit.Removed
          << "\" -> \"" << inserted << "\"";
      // What the next edit builds on must be what a fresh analysis knows.
      EXPECT_EQ(followed.Memo.Definitions, full.Memo.Definitions);
      EXPECT_EQ(followed.Memo.CompilerLines, full.Memo.CompilerLines);
      EXPECT_EQ(followed.Memo.FirstUtf8, full.Memo.FirstUtf8);
      EXPECT_EQ(followed.Memo.FirstOther, full.Memo.FirstOther);
      ASSERT_EQ(DescribedReferences(followed.Memo), DescribedReferences(full.Memo))
          << "seed " << seed << ", edit " << i;
      analysis = std::move(followed);
    } else {
      EXPECT_EQ(Described(followed), Described(analysis)) << "a refused edit changed it";
      analysis = std::move(full);
    }
    text = std::move(after);
  }
  EXPECT_GT(updated, edits / 5) << "seed " << seed;
}

TEST(AnalysisUpdateTest, StructuralEditsGiveTheAnalysisOfTheEditedText) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    EditStructure(TopicsSource(seed % 2 == 0 ? "\r\n" : "\n", 40), seed, 300);
  }
}

// The edits an author makes most, each followed without a whole analysis
// in the middle of a long source, and each the analysis of the edited text.
TEST(AnalysisUpdateTest, EditsOfMarksHeadersAndLinesAreFollowed) {
  const std::string text = TopicsSource("\n", 40);
  auto at = [&](std::string_view what) { return static_cast<std::int32_t>(text.find(what)); };
  auto line = [&](std::string_view what) {
    std::size_t begin = text.find(what);
    return text.substr(begin, text.find('\n', begin) + 1 - begin);
  };
  struct Case {
    const char* Name;
    std::int32_t Begin;
    std::string Removed;
    std::string Inserted;
  };
  const std::vector<Case> cases = {
      {"a letter in a mark's target", at("Name21}") + 1, "a", "o"},
      {"a mark's target made to differ in case", at("Name21}"), "N", "n"},
      {"a mark's target made defined", at("Nme20}") + 1, "", "a"},
      {"a letter in a header's name", at(".topic Name20,") + 8, "a", "e"},
      {"a name added to a header", at(", Other20\n") + 9, "", ", Third"},
      {"a counted name made explicit", at(", Other20\n") + 9, "", " = 7"},
      {"a line end added", at("More words, {Missing2} and {Nme20}") + 10, "", "\n"},
      {"a line removed", at("Text with {a mark:Name21}"), line("Text with {a mark:Name21}"), ""},
      {"a header line added", at("More words, {Missing2} and {Nme20}"), "", ".topic Fresh\n"},
      {"a header made text", at(".topic Name21,"), "", "x"},
      {"across two topics", at("{Nme20}"), text.substr(static_cast<std::size_t>(at("{Nme20}")), 40),
       ""},
      {"a letter in the last topic", at("The last topic.") + 4, "", "x"},
      {"a mark added in the last topic", at("The last topic.") + 4, "", "{Name7} "},
      {"a line added at the end", static_cast<std::int32_t>(text.size()), "", "More at the end.\n"},
      {"a topic added at the end", static_cast<std::int32_t>(text.size()), "",
       ".topic End\nText.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_GT(c.Begin, 0);
    std::string after = text;
    after.replace(static_cast<std::size_t>(c.Begin), c.Removed.size(), c.Inserted);
    SourceAnalysis analysis = AnalyseSource(text);
    SourceEdit edit{c.Begin, c.Removed, static_cast<std::int32_t>(c.Inserted.size())};
    EXPECT_TRUE(UpdateAnalysis(analysis, after, edit));
    EXPECT_EQ(Described(analysis), Described(AnalyseSource(after)));
  }
}

}  // namespace
}  // namespace kolt::check
