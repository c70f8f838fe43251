// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/server_capabilities.h"

#include "lsp/features.h"
#include "tool/package_version.h"

namespace kolt::lsp {

std::string_view ServerVersion() {
  return PackageVersion();
}

Json InitializeResult(PositionEncoding encoding) {
  // Incremental changes; the saved text is not needed, the client's is current.
  Json sync = {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}};
  Json capabilities = {
      {"positionEncoding", encoding == PositionEncoding::kUtf8 ? "utf-8" : "utf-16"},
      {"textDocumentSync", sync},
      {"definitionProvider", true},
      {"referencesProvider", true},
      {"hoverProvider", true},
      // Topic names inside a mark: after its "{", or after its ":".
      {"completionProvider", {{"triggerCharacters", {"{", ":"}}}},
      {"documentSymbolProvider", true},
      {"renameProvider", {{"prepareProvider", true}}},
      {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}},
      {"documentLinkProvider", {{"resolveProvider", false}}},
      {"foldingRangeProvider", true},
      {"semanticTokensProvider", {{"legend", SemanticTokensLegend()}, {"full", true}}},
      {"documentFormattingProvider", true},
      {"documentRangeFormattingProvider", true},
      {"workspaceSymbolProvider", true},
  };
  return {{"capabilities", capabilities},
          {"serverInfo", {{"name", kServerName}, {"version", ServerVersion()}}}};
}

}  // namespace kolt::lsp
