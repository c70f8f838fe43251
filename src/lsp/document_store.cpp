// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/document_store.h"

#include <algorithm>
#include <utility>

namespace kolt::lsp {

// Keeps the text of each open document in a map keyed by URI, with a line table that must always
// match that text. Open builds both from full text, Change edits them in place, and Close drops
// the entry. Pointers handed out stay good until their entry is erased, since map nodes do not
// move.
Document& DocumentStore::Open(std::string uri, std::int64_t version, std::string text) {
  Document document{uri, version, std::move(text), {}};
  document.Lines = TextLines(document.Text);
  return documents_.insert_or_assign(std::move(uri), std::move(document)).first->second;
}

Document* DocumentStore::Change(std::string_view uri, std::int64_t version,
                                std::vector<TextChange> changes, PositionEncoding encoding,
                                std::optional<check::SourceEdit>* onlyEdit) {
  Document* document = Find(uri);
  if (document == nullptr) return nullptr;
  if (onlyEdit != nullptr) onlyEdit->reset();
  for (TextChange& change : changes) {
    // A change lacking either end counts as whole text, and leaves onlyEdit empty.
    if (!change.Start || !change.End) {
      document->Text = std::move(change.Text);
      document->Lines = TextLines(document->Text);
      continue;
    }
    // Offsets are taken in the text as earlier changes in the list left it, so order matters.
    std::size_t begin = document->Lines.OffsetOf(document->Text, *change.Start, encoding);
    std::size_t end = document->Lines.OffsetOf(document->Text, *change.End, encoding);
    if (end < begin) std::swap(begin, end);
    // Recorded before the replace, while the old bytes exist: in "abcdef", putting "X" over 2 to 4
    // gives Begin 2, Removed "cd", InsertedLength 1.
    if (onlyEdit != nullptr && changes.size() == 1) {
      *onlyEdit =
          check::SourceEdit{.Begin = static_cast<std::int32_t>(begin),
                            .Removed = document->Text.substr(begin, end - begin),
                            .InsertedLength = static_cast<std::int32_t>(change.Text.size())};
    }
    // Must run before the replace, as it is given the old text; on false the table is rebuilt from
    // the new text.
    bool followed = document->Lines.FollowEdit(document->Text, begin, end, change.Text);
    document->Text.replace(begin, end - begin, change.Text);
    if (!followed) document->Lines = TextLines(document->Text);
  }
  document->Version = version;
  return document;
}

bool DocumentStore::Close(std::string_view uri) {
  auto found = documents_.find(uri);
  if (found == documents_.end()) return false;
  documents_.erase(found);
  return true;
}

Document* DocumentStore::Find(std::string_view uri) {
  auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

}  // namespace kolt::lsp

namespace kolt::lsp {

const Document* DocumentStore::Find(std::string_view uri) const {
  auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

}  // namespace kolt::lsp
