// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/check_report.h"

#include "check/finding.h"
#include "common/json_writer.h"
#include "tool/sarif_log.h"

namespace kolt::check {
namespace {

// A report goes out in pieces of about this size, so that a long one is
// never held whole.
constexpr std::size_t kReportPiece = 64 * 1024;

// Terminal escape sequences. The three colours include bold (the leading 1), and kReset ends both
// colour and bold, so painted pieces need not know what came before them.
constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kRed = "\x1b[1;31m";
constexpr std::string_view kMagenta = "\x1b[1;35m";
constexpr std::string_view kCyan = "\x1b[1;36m";
constexpr std::string_view kReset = "\x1b[0m";

std::string_view SeverityName(Severity level) {
  return level == Severity::kError ? "error" : "warning";
}

struct Counts {
  std::size_t Errors = 0;
  std::size_t Warnings = 0;
};

Counts CountAll(const std::vector<CheckedSource>& sources) {
  Counts counts;
  for (const CheckedSource& source : sources) {
    for (const Diagnostic& diagnostic : source.Analysis.Diagnostics) {
      // The conditional yields one of the two counters itself, not a copy, so the increment lands
      // in `counts`.
      ++(diagnostic.Level == Severity::kError ? counts.Errors : counts.Warnings);
    }
  }
  return counts;
}

// Adds a plain "s" for any count but 1, so 0 gives "0 errors"; it suits only words with a regular
// plural.
std::string Plural(std::size_t count, std::string_view word) {
  return Concat({std::to_string(count), " ", word, count == 1 ? "" : "s"});
}

// Appends finished lines to a string that the caller owns. It keeps references to the source, the
// style and that string, so all three must outlive it, and the caller may empty the string between
// lines.
class GnuLines {
 public:
  GnuLines(const CheckedSource& source, const ReportStyle& style, std::string& out)
      : source_(source), style_(style), out_(out) {}

  void Line(const SourcePosition& at, std::string_view kind, std::string_view colour,
            std::string_view text, std::string_view id) {
    Paint(kBold, Concat({source_.Path, ":", std::to_string(at.Line), ":",
                         std::to_string(ColumnIn(source_, at, style_.Columns)), ":"}));
    out_ += ' ';
    Paint(colour, Concat({kind, ":"}));
    out_ += ' ';
    out_.append(text);
    // Notes pass an empty id and so end without brackets.
    if (!id.empty()) out_.append(" [").append(id).append("]");
    out_ += '\n';
  }

 private:
  void Paint(std::string_view colour, const std::string& text) {
    if (style_.Colour) out_.append(colour);
    out_ += text;
    if (style_.Colour) out_.append(kReset);
  }

  const CheckedSource& source_;
  const ReportStyle& style_;
  std::string& out_;
};

// Writes its keys into an object the caller has opened and leaves it open. The unit changes only
// the two columns; the offsets are written as they stand in the span.
void WriteSpan(JsonWriter& json, const CheckedSource& source, const SourceSpan& span,
               ColumnUnit unit) {
  json.Key("line");
  json.Number(span.Begin.Line);
  json.Key("column");
  json.Number(ColumnIn(source, span.Begin, unit));
  json.Key("end_line");
  json.Number(span.End.Line);
  json.Key("end_column");
  json.Number(ColumnIn(source, span.End, unit));
  json.Key("offset");
  json.Number(span.Begin.Offset);
  json.Key("end_offset");
  json.Number(span.End.Offset);
}

// An array of texts at places: notes, suggestions.
template <typename Place>
void WritePlaces(JsonWriter& json, const CheckedSource& source, JsonKey key, JsonKey textKey,
                 const std::vector<Place>& places, std::string Place::*text, ColumnUnit unit) {
  json.Key(key);
  json.BeginArray();
  for (const Place& place : places) {
    json.BeginObject();
    json.Key(textKey);
    json.String(place.*text);
    WriteSpan(json, source, place.Span, unit);
    json.EndObject();
  }
  json.EndArray();
}

// SARIF regions count characters whatever unit the style asks for, so every region in the log must
// be made here to keep columns comparable.
SarifRegion RegionOf(const CheckedSource& source, const SourceSpan& span) {
  return {span.Begin.Line, ColumnIn(source, span.Begin, ColumnUnit::kCharacter), span.End.Line,
          ColumnIn(source, span.End, ColumnUnit::kCharacter)};
}

const std::vector<SarifRule>& SarifRules() {
  // Built once from the check table, in its order. The severity names are views of string
  // literals, so they stay valid as long as the rules do.
  static const std::vector<SarifRule> rules = [] {
    std::vector<SarifRule> all;
    for (const CheckIdentifier& rule : CheckIdentifiers()) {
      all.push_back({rule.Id, rule.Why, rule.OnByDefault, SeverityName(rule.Level)});
    }
    return all;
  }();
  return rules;
}

// Each suggestion as a fix of its own: one replacement in the source.
void WriteSarifFixes(SarifLog& log, const CheckedSource& source,
                     const std::vector<Suggestion>& suggestions) {
  JsonWriter& json = log.Json();
  json.Key("fixes");
  json.BeginArray();
  for (const Suggestion& suggestion : suggestions) {
    json.BeginObject();
    json.Key("description");
    json.BeginObject();
    json.Key("text");
    json.String(Concat({"write \"", suggestion.Replacement, "\""}));
    json.EndObject();
    json.Key("artifactChanges");
    json.BeginArray();
    json.BeginObject();
    log.ArtifactLocation(source.Path);
    json.Key("replacements");
    json.BeginArray();
    json.BeginObject();
    // The region is what gets removed and insertedContent what takes its place; both must come
    // from the same suggestion.
    log.Region(RegionOf(source, suggestion.Span), "deletedRegion");
    json.Key("insertedContent");
    json.BeginObject();
    json.Key("text");
    json.String(suggestion.Replacement);
    json.EndObject();
    json.EndObject();
    json.EndArray();
    json.EndObject();
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
}

void WriteSarifResult(SarifLog& log, const CheckedSource& source, const Diagnostic& diagnostic) {
  // BeginResult leaves the result open, so the keys written through log.Json() below become part
  // of it until EndResult. Writing them after that call would put them outside the result.
  log.BeginResult(diagnostic.Id, SeverityName(diagnostic.Level), diagnostic.Text, source.Path,
                  RegionOf(source, diagnostic.Span));
  JsonWriter& json = log.Json();
  if (!diagnostic.Notes.empty()) {
    json.Key("relatedLocations");
    json.BeginArray();
    // Numbers restart at 1 for each result, so an id tells notes apart only within its own
    // diagnostic.
    std::int64_t id = 1;
    for (const RelatedNote& note : diagnostic.Notes) {
      json.BeginObject();
      json.Key("id");
      json.Number(id++);
      log.PhysicalLocation(source.Path, RegionOf(source, note.Span));
      json.Key("message");
      json.BeginObject();
      json.Key("text");
      json.String(note.Text);
      json.EndObject();
      json.EndObject();
    }
    json.EndArray();
  }
  if (!diagnostic.Suggestions.empty()) WriteSarifFixes(log, source, diagnostic.Suggestions);
  // Written only when true; a reader of the log must take a missing property as false.
  if (diagnostic.StopsCompiler) {
    json.Key("properties");
    json.BeginObject();
    json.Key("stopsCompiler");
    json.Bool(true);
    json.EndObject();
  }
  log.EndResult();
}

}  // namespace

// Expects at least one suggestion, since an empty list would give "did you mean ?"; RenderGnu
// tests for that before it calls.
std::string DidYouMean(const std::vector<Suggestion>& suggestions) {
  std::string text = "did you mean ";
  for (std::size_t i = 0; i < suggestions.size(); ++i) {
    // The separator goes before each name but the first. With three names, i = 1 gives ", "
    // because 2 is not 3, and i = 2 gives " or " because 3 is the size.
    if (i > 0) text += i + 1 == suggestions.size() ? " or " : ", ";
    text += Concat({"\"", suggestions[i].Replacement, "\""});
  }
  return text + "?";
}

std::int32_t ColumnIn(const CheckedSource& source, const SourcePosition& position,
                      ColumnUnit unit) {
  if (unit == ColumnUnit::kByte) return position.Column;
  // Column counts bytes from 1, so Offset minus (Column - 1) is where the line starts. At offset
  // 57 and column 8 the line starts at 50; if the seven bytes before the position hold one
  // two-byte character, the character column is 7.
  auto offset = static_cast<std::size_t>(position.Offset);
  return source.Columns.ColumnOf(*source.Source,
                                 offset - static_cast<std::size_t>(position.Column - 1), offset);
}

void RenderGnu(const std::vector<CheckedSource>& sources, const ReportStyle& style,
               Console& console) {
  std::string out;
  for (const CheckedSource& source : sources) {
    GnuLines lines(source, style, out);
    for (const Diagnostic& diagnostic : source.Analysis.Diagnostics) {
      // Tested between diagnostics, so a piece ends with a whole line and a diagnostic stays
      // together with its notes. A piece can exceed kReportPiece by the diagnostic that crossed
      // the limit.
      if (out.size() >= kReportPiece) {
        console.Write(out);
        // Emptied in place because `lines` refers to this very string.
        out.clear();
      }
      bool error = diagnostic.Level == Severity::kError;
      lines.Line(diagnostic.Span.Begin, SeverityName(diagnostic.Level), error ? kRed : kMagenta,
                 diagnostic.Text, diagnostic.Id);
      for (const RelatedNote& note : diagnostic.Notes) {
        lines.Line(note.Span.Begin, "note", kCyan, note.Text, {});
      }
      if (!diagnostic.Suggestions.empty()) {
        // All suggestions share one line, placed where the first one stands.
        lines.Line(diagnostic.Suggestions.front().Span.Begin, "note", kCyan,
                   DidYouMean(diagnostic.Suggestions), {});
      }
      if (diagnostic.StopsCompiler) {
        lines.Line(diagnostic.Span.Begin, "note", kCyan, "kolt stops at this error", {});
      }
    }
  }
  if (style.Summary) {
    Counts counts = CountAll(sources);
    // Gives, for example, "1 error and 2 warnings in 1 source". The last number counts all checked
    // sources, also those without diagnostics.
    out += Concat({Plural(counts.Errors, "error"), " and ", Plural(counts.Warnings, "warning"),
                   " in ", Plural(sources.size(), "source"), "\n"});
  }
  console.Write(out);
}

void RenderJson(const std::vector<CheckedSource>& sources, const ReportStyle& style,
                Console& console) {
  JsonWriter json;
  // Counted in a pass of its own because the totals stand before the sources in the document, and
  // pieces already sent cannot be changed.
  Counts counts = CountAll(sources);
  json.BeginObject();
  json.Key("columns");
  json.String(style.Columns == ColumnUnit::kByte ? "bytes" : "utf-8 characters");
  json.Key("errors");
  json.Number(static_cast<std::int64_t>(counts.Errors));
  json.Key("warnings");
  json.Number(static_cast<std::int64_t>(counts.Warnings));
  json.Key("sources");
  json.BeginArray();
  for (const CheckedSource& source : sources) {
    json.BeginObject();
    json.Key("path");
    json.String(source.Path);
    json.Key("diagnostics");
    json.BeginArray();
    for (const Diagnostic& diagnostic : source.Analysis.Diagnostics) {
      // Sends what is written so far while arrays and objects are still open; the same writer
      // closes them further down. The output is a complete JSON document only after the last
      // Write.
      if (json.WrittenSize() >= kReportPiece) console.Write(json.TakeWritten());
      json.BeginObject();
      json.Key("id");
      json.String(diagnostic.Id);
      json.Key("severity");
      json.String(SeverityName(diagnostic.Level));
      json.Key("text");
      json.String(diagnostic.Text);
      WriteSpan(json, source, diagnostic.Span, style.Columns);
      json.Key("stops_compiler");
      json.Bool(diagnostic.StopsCompiler);
      json.Key("compiler_line");
      // The key is present in every diagnostic, with null when no compiler line is known, so
      // readers need not test for a missing key.
      if (diagnostic.CompilerLine) {
        json.Number(*diagnostic.CompilerLine);
      } else {
        json.Null();
      }
      WritePlaces(json, source, "notes", "text", diagnostic.Notes, &RelatedNote::Text,
                  style.Columns);
      WritePlaces(json, source, "suggestions", "replacement", diagnostic.Suggestions,
                  &Suggestion::Replacement, style.Columns);
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  console.Write(json.Take());
}

// The style goes unused: SARIF output has no colour or summary line, and its columns are in
// characters.
void RenderSarif(const std::vector<CheckedSource>& sources, const ReportStyle&, Console& console) {
  SarifLog log("kolt-check", SarifRules());
  for (const CheckedSource& source : sources) {
    for (const Diagnostic& diagnostic : source.Analysis.Diagnostics) {
      WriteSarifResult(log, source, diagnostic);
    }
  }
  console.Write(log.Take());
}

}  // namespace kolt::check
