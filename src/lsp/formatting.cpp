// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// textDocument/formatting and rangeFormatting: the document, or the
// paragraphs and lines a range touches, laid out as kolt-format lays it
// out, at its default width, sent as one edit of the lines that change so
// that the client's cursor and marks elsewhere stay where they are.

#include <algorithm>
#include <optional>
#include <utility>

#include "format/source_format.h"
#include "lsp/features.h"

namespace kolt::lsp {
namespace {

// Whether a line begins at the offset: at the start, or after a line end
// (not between the CR and LF of one).
bool StartsALine(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset >= text.size()) return true;
  char before = text[offset - 1];
  return before == '\n' || (before == '\r' && text[offset] != '\n');
}

Json LaidOut(const SourceView& view, std::optional<FormatRange> only) {
  std::string_view text = view.Source().Text;
  Result<FormattedSource> formatted = FormatSource(text, kDefaultFormatWidth, only);
  if (!formatted) throw RequestError{ErrorCode::kRequestFailed, formatted.Error().Message};
  std::string_view laidOut = formatted.Value().Bytes;
  if (laidOut == text) return Json::array();
  // The lines before the first difference and after the last stay.
  auto shorter = std::min(text.size(), laidOut.size());
  std::size_t prefix = 0;
  while (prefix < shorter && text[prefix] == laidOut[prefix]) ++prefix;
  std::size_t suffix = 0;
  while (suffix < shorter - prefix &&
         text[text.size() - 1 - suffix] == laidOut[laidOut.size() - 1 - suffix]) {
    ++suffix;
  }
  while (!StartsALine(text, prefix)) --prefix;
  while (suffix > 0 && !StartsALine(text, text.size() - suffix)) --suffix;
  check::SourcePosition begin{static_cast<std::int32_t>(prefix)};
  check::SourcePosition end{static_cast<std::int32_t>(text.size() - suffix)};
  std::string newText(laidOut.substr(prefix, laidOut.size() - suffix - prefix));
  return Json::array({{{"range", view.Range({begin, end})}, {"newText", std::move(newText)}}});
}

}  // namespace

Json Formatting(const SourceView& view) {
  return LaidOut(view, std::nullopt);
}

Json RangeFormatting(const SourceView& view, const Json& params) {
  const Json& range = Member(params, "range");
  std::size_t begin = view.OffsetOf(PositionMember(range, "start"));
  std::size_t end = view.OffsetOf(PositionMember(range, "end"));
  if (end < begin) std::swap(begin, end);
  // A selection of whole lines ends at the start of the line after it,
  // which it does not touch.
  if (end > begin && StartsALine(view.Source().Text, end)) --end;
  return LaidOut(view, FormatRange{begin, end});
}

}  // namespace kolt::lsp
