// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_FEATURES_H_
#define KOLT_LSP_FEATURES_H_

#include <vector>

#include "lsp/json_rpc.h"
#include "lsp/source_view.h"

namespace kolt::lsp {

// Each takes a request's params and the document it names, and returns the
// result to send; a request that cannot be answered throws RequestError.

// The diagnostics of textDocument/publishDiagnostics.
Json Diagnostics(const SourceView& view);
// One of them, as the client is sent it.
Json DiagnosticEntry(const SourceView& view, const check::Diagnostic& diagnostic);

Json Definition(const SourceView& view, const Json& params);
Json References(const SourceView& view, const Json& params);
Json Hover(const SourceView& view, const Json& params);
Json Completion(const SourceView& view, const Json& params);
Json DocumentSymbols(const SourceView& view);
Json Rename(const SourceView& view, const Json& params);
Json PrepareRename(const SourceView& view, const Json& params);
Json CodeActions(const SourceView& view, const Json& params);
Json DocumentLinks(const SourceView& view);
Json FoldingRanges(const SourceView& view);
// The whole document's tokens, in the types and modifiers of the legend.
Json SemanticTokens(const SourceView& view);
Json SemanticTokensLegend();
// The edits that lay the document out as kolt-format does.
Json Formatting(const SourceView& view);
// The same for the paragraphs and lines that params.range touches.
Json RangeFormatting(const SourceView& view, const Json& params);
Json WorkspaceSymbols(const std::vector<SourceView>& views, const Json& params);

}  // namespace kolt::lsp

#endif  // KOLT_LSP_FEATURES_H_
