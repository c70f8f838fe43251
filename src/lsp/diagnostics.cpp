// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The checker's diagnostics as the client shows them: its identifier as the
// code, kolt's text as the message (with the names probably meant after
// it), its notes as related information.

#include "check/check_report.h"
#include "lsp/features.h"

namespace kolt::lsp {
namespace {

constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;

}  // namespace

Json DiagnosticEntry(const SourceView& view, const check::Diagnostic& diagnostic) {
  Json entry = {
      {"range", view.Range(diagnostic.Span)},
      {"severity", diagnostic.Level == check::Severity::kError ? kSeverityError : kSeverityWarning},
      {"code", diagnostic.Id},
      {"source", "kolt"},
      {"message", diagnostic.Text},
  };
  // What was probably meant follows the message, as a compiler's hint
  // follows its error; the quick fix carries the replacement.
  if (!diagnostic.Suggestions.empty()) {
    entry["message"] = diagnostic.Text + " (" + check::DidYouMean(diagnostic.Suggestions) + ")";
  }
  if (!diagnostic.Notes.empty()) {
    Json related = Json::array();
    for (const check::RelatedNote& note : diagnostic.Notes) {
      related.push_back({{"location", view.Location(note.Span)}, {"message", note.Text}});
    }
    entry["relatedInformation"] = std::move(related);
  }
  return entry;
}

Json Diagnostics(const SourceView& view) {
  Json list = Json::array();
  for (const check::Diagnostic& diagnostic : view.Analysis().Diagnostics) {
    list.push_back(DiagnosticEntry(view, diagnostic));
  }
  return list;
}

}  // namespace kolt::lsp
