// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/check_directives.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "check/line_table.h"
#include "check/source_analysis.h"

namespace kolt::check {
namespace {

// Turns directive comments into ranges of silenced lines and then tells whether a finding falls
// into one. The constructor walks the candidate lines once, in order, and hands each to a
// DirectiveReader, which gives back a verb with its identifiers, or nothing. Ranges that are still
// waiting for their end are kept in two local lists, one for disable and one for
// disable-next-line, and move to silenced_ when their last line is known. Silences only reads that
// result. It also uses the caller's line table by reference, so the table must outlive the object.
constexpr std::string_view kDirectiveId = "check-directive";

enum class Verb { kDisableNextLine, kDisable, kEnable };

struct Directive {
  Verb What = Verb::kDisable;
  // The checks it names, each with its offset in the source.
  std::vector<std::pair<std::string_view, std::int32_t>> Ids;
};

// Only spaces count as blanks, so a TAB stays part of the word. Text of blanks alone gives a view
// without a data pointer, which callers must not use to work out an offset.
std::string_view TrimBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::optional<Verb> VerbOf(std::string_view word) {
  if (word == "disable-next-line") return Verb::kDisableNextLine;
  if (word == "disable") return Verb::kDisable;
  if (word == "enable") return Verb::kEnable;
  return std::nullopt;
}

const CheckIdentifier* Known(std::string_view id) {
  for (const CheckIdentifier& known : CheckIdentifiers()) {
    if (known.Id == id) return &known;
  }
  return nullptr;
}

class DirectiveReader {
 public:
  DirectiveReader(SourceWindow& source, Findings& found) : source_(source), found_(found) {}

  // The directive of a comment line, if it is one; a line that starts
  // "; kolt-check" and is no directive gives a warning at its place. Its
  // identifiers stand in the line, which the next Read replaces.
  std::optional<Directive> Read(std::int32_t begin, std::int32_t end) {
    // The copy is a member because the identifiers handed out are views into it; with a local
    // string they would dangle on return.
    line_ = source_.Copy(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
    std::string_view line = line_;
    std::size_t at = line.find_first_not_of(' ', 1);
    if (at == line.npos || line.substr(at, kDirectivePrefix.size()) != kDirectivePrefix)
      return std::nullopt;
    std::size_t after = at + kDirectivePrefix.size();
    // A longer word such as "kolt-checker" is an ordinary comment and gets no warning. The bare
    // word at the end of the line passes here and is refused below for its missing colon.
    if (after < line.size() && line[after] != ':' && line[after] != ' ') return std::nullopt;
    // Set before anything can be refused, so that a broken attempt counts for Any too.
    seen_ = true;
    std::string_view rest = line.substr(after);
    if (!rest.starts_with(':')) {
      return Refuse(begin + Offset(at), end,
                    "write \"; kolt-check: disable=ID\": a \":\" follows "
                    "kolt-check");
    }
    std::size_t restAt = after + 1;
    std::size_t equals = line.find('=', restAt);
    std::optional<Verb> verb = equals == line.npos
                                   ? std::nullopt
                                   : VerbOf(TrimBlanks(line.substr(restAt, equals - restAt)));
    if (!verb) {
      return Refuse(begin + Offset(restAt), end,
                    "a kolt-check directive is disable-next-line=ID, disable=ID or enable=ID, "
                    "with IDs separated by commas");
    }
    Directive directive{.What = *verb, .Ids = {}};
    std::size_t from = equals + 1;
    // With "; kolt-check: disable=tab-character, nul-byte" at offset 100, "=" is at 21, so the
    // identifiers start at 22 and 37 and are stored with offsets 122 and 137. A trailing comma
    // leaves an empty last piece, and one empty piece refuses the whole directive, including the
    // identifiers before it.
    while (true) {
      std::size_t comma = std::min(line.find(',', from), line.size());
      std::string_view id = TrimBlanks(line.substr(from, comma - from));
      auto idAt =
          begin + Offset(id.empty() ? from : static_cast<std::size_t>(id.data() - line.data()));
      if (id.empty()) return Refuse(idAt, idAt, "a check identifier is missing here");
      directive.Ids.emplace_back(id, idAt);
      if (comma == line.size()) break;
      from = comma + 1;
    }
    return directive;
  }

  bool Seen() const { return seen_; }

 private:
  static std::int32_t Offset(std::size_t value) { return static_cast<std::int32_t>(value); }

  // Returns nullopt so that Read can report and leave in one statement. The level stays at
  // Finding's default, a warning.
  std::nullopt_t Refuse(std::int32_t begin, std::int32_t end, std::string text) {
    Finding finding;
    finding.Begin = begin;
    finding.End = end;
    finding.Id = kDirectiveId;
    finding.Text = Concat({"this directive is not read, so it turns nothing off: ", text});
    found_.push_back(std::move(finding));
    return std::nullopt;
  }

  SourceWindow& source_;
  std::string line_;
  Findings& found_;
  bool seen_ = false;
};

void Warn(Findings& found, std::int32_t begin, std::int32_t end, std::string text) {
  Finding finding;
  finding.Begin = begin;
  finding.End = end;
  finding.Id = kDirectiveId;
  finding.Text = std::move(text);
  found.push_back(std::move(finding));
}

}  // namespace

CheckDirectives::CheckDirectives(SourceWindow& source, const std::vector<std::int32_t>& lineStarts,
                                 const std::vector<std::int32_t>& directiveLines, Findings& found)
    : lineStarts_(lineStarts) {
  DirectiveReader reader(source, found);
  std::map<std::string_view, std::int32_t> open;  // check -> line its disable stands on
  std::vector<std::string_view> nextLine;
  auto lines = static_cast<std::int32_t>(lineStarts.size());
  // disable-next-line reaches the first line after it that is no directive.
  auto reach = [&](std::int32_t line) {
    for (std::string_view id : nextLine) silenced_.push_back({id, line, line});
    nextLine.clear();
  };
  std::int32_t after = 0;  // the line after the last one read
  for (std::int32_t line : directiveLines) {
    if (line >= lines) break;
    if (line > after && !nextLine.empty()) reach(after);
    after = line + 1;
    std::int32_t begin = lineStarts[static_cast<std::size_t>(line)];
    std::optional<Directive> directive = reader.Read(begin, LineEndAt(source, lineStarts, begin));
    if (!directive) {
      // A candidate that is an ordinary comment or a refused directive is itself the next line for
      // a pending disable-next-line.
      reach(line);
      continue;
    }
    for (const auto& [id, at] : directive->Ids) {
      const CheckIdentifier* known = Known(id);
      auto idEnd = at + static_cast<std::int32_t>(id.size());
      if (!known) {
        Warn(found, at, idEnd,
             Concat({"kolt-check has no check \"", id,
                     "\": kolt-check --list-checks names them all"}));
        continue;
      }
      if (known->Level == Severity::kError) {
        Warn(found, at, idEnd,
             Concat({"\"", id, "\" is one of kolt's errors, which no directive turns off"}));
        continue;
      }
      switch (directive->What) {
        case Verb::kDisableNextLine:
          // Keeps the table's Id, not `id`: the latter points into the reader's line, which the
          // next Read replaces.
          nextLine.push_back(known->Id);
          break;
        case Verb::kDisable:
          // A repeated disable keeps the first line: disabled on 4 and again on 9, enabled on 12,
          // the range is 4 to 12.
          open.try_emplace(known->Id, line);
          break;
        case Verb::kEnable:
          // An enable without an open disable has no effect and gives no warning.
          if (auto disabled = open.find(known->Id); disabled != open.end()) {
            silenced_.push_back({known->Id, disabled->second, line});
            open.erase(disabled);
          }
          break;
      }
    }
  }
  if (after < lines && !nextLine.empty()) reach(after);
  // What was never enabled again runs to `lines`, one past the last index, which covers the rest
  // of the source.
  for (const auto& [id, line] : open) silenced_.push_back({id, line, lines});
  any_ = reader.Seen();
}

bool CheckDirectives::Silences(const Finding& finding) const {
  if (finding.Level == Severity::kError || silenced_.empty()) return false;
  // PositionAt counts lines from 1, the ranges from 0. Only the line where the finding begins
  // decides, even if it spans several.
  std::int32_t line = PositionAt(lineStarts_, finding.Begin).Line - 1;
  return std::any_of(silenced_.begin(), silenced_.end(), [&](const Silenced& silenced) {
    return silenced.Id == finding.Id && silenced.FirstLine <= line && line <= silenced.LastLine;
  });
}

}  // namespace kolt::check
