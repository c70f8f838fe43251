// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_DOCUMENT_STORE_H_
#define KOLT_LSP_DOCUMENT_STORE_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/analysis_update.h"
#include "lsp/text_lines.h"

namespace kolt::lsp {

// One open document: the client's text of it, not the file on disk.
struct Document {
  std::string Uri;
  std::int64_t Version = 0;
  std::string Text;
  TextLines Lines;
};

// A change the client made: a range replaced by new text, or, without a
// range, the whole text.
struct TextChange {
  std::optional<TextPosition> Start;
  std::optional<TextPosition> End;
  std::string Text;
};

// The documents the client has open, by URI. Holds only their texts, so
// that memory follows what is open.
class DocumentStore {
 public:
  Document& Open(std::string uri, std::int64_t version, std::string text);
  // Applies the changes in order. None when the document is not open.
  // `onlyEdit`, when given, gets the edit of a change of a range that came
  // alone, for the analysis to follow.
  Document* Change(std::string_view uri, std::int64_t version, std::vector<TextChange> changes,
                   PositionEncoding encoding, std::optional<check::SourceEdit>* onlyEdit = nullptr);
  bool Close(std::string_view uri);

  Document* Find(std::string_view uri);
  const Document* Find(std::string_view uri) const;
  const std::map<std::string, Document, std::less<>>& All() const { return documents_; }

 private:
  std::map<std::string, Document, std::less<>> documents_;
};

}  // namespace kolt::lsp

#endif  // KOLT_LSP_DOCUMENT_STORE_H_
