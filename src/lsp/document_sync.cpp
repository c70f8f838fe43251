// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The documents the client opens, changes and closes, and the diagnostics
// published for each of them.

#include <optional>
#include <utility>
#include <vector>

#include "check/analysis_update.h"
#include "lsp/features.h"
#include "lsp/language_server.h"

namespace kolt::lsp {
namespace {

// Turns the client's open, change and close notifications into updates of two maps, the documents
// and their analyses, both keyed by URI. Opening and changing first bring the text up to date,
// then the analysis, and publish last, because the diagnostics are read from the analysis. Bad
// params or a document that is not open end in a RequestError, which the caller logs.
std::vector<TextChange> ReadChanges(const Json& params) {
  const Json& list = Member(params, "contentChanges");
  if (!list.is_array())
    throw RequestError{ErrorCode::kInvalidParams,
                       "Invalid params: contentChanges must be an array"};
  std::vector<TextChange> changes;
  for (const Json& entry : list) {
    TextChange change;
    change.Text = StringMember(entry, "text");
    // A null range reads as absent, which makes the entry a replacement of the whole text.
    if (const Json* range = OptionalMember(entry, "range")) {
      change.Start = PositionMember(*range, "start");
      change.End = PositionMember(*range, "end");
    }
    changes.push_back(std::move(change));
  }
  return changes;
}

}  // namespace

void LanguageServer::DidOpen(const Json& params) {
  const Json& item = Member(params, "textDocument");
  Document& document = documents_.Open(StringMember(item, "uri"), IntegerMember(item, "version"),
                                       StringMember(item, "text"));
  Analyse(document);
  PublishDiagnostics(document);
}

void LanguageServer::DidChange(const Json& params) {
  const Json& item = Member(params, "textDocument");
  std::string uri = StringMember(item, "uri");
  std::optional<check::SourceEdit> edit;
  // The list of changes is read in full before Change runs, so a malformed entry throws with the
  // document untouched.
  Document* document =
      documents_.Change(uri, IntegerMember(item, "version"), ReadChanges(params), encoding_, &edit);
  if (document == nullptr) {
    throw RequestError{ErrorCode::kInvalidParams, "Invalid params: " + uri + " is not open"};
  }
  // An edit inside a line of text moves what follows it; any other is
  // analysed whole.
  auto analysis = analyses_.find(uri);
  // The order of the tests matters: the edit is empty after a whole-text change or several changes
  // at once, and the iterator may be used only once it is known not to be the end.
  if (!edit || analysis == analyses_.end() ||
      !check::UpdateAnalysis(analysis->second, document->Text, *edit)) {
    Analyse(*document);
  }
  PublishDiagnostics(*document);
}

void LanguageServer::DidClose(const Json& params) {
  std::string uri = DocumentUri(params);
  if (!documents_.Close(uri)) {
    throw RequestError{ErrorCode::kInvalidParams, "Invalid params: " + uri + " is not open"};
  }
  // Erased together with the document, so that no analysis outlives its text.
  analyses_.erase(uri);
  // A closed document keeps no diagnostics in the client.
  Send(Notification("textDocument/publishDiagnostics",
                    {{"uri", uri}, {"diagnostics", Json::array()}}));
}

void LanguageServer::Analyse(const Document& document) {
  analyses_.insert_or_assign(document.Uri, check::AnalyseSource(document.Text));
}

// Needs an analysis stored under the document's URI, as the lookup is used without a test; callers
// run Analyse or update the stored one first.
void LanguageServer::PublishDiagnostics(const Document& document) {
  SourceView view(document, analyses_.find(document.Uri)->second, encoding_);
  Send(Notification(
      "textDocument/publishDiagnostics",
      {{"uri", document.Uri}, {"version", document.Version}, {"diagnostics", Diagnostics(view)}}));
}

}  // namespace kolt::lsp
