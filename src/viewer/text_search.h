// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_TEXT_SEARCH_H_
#define KOLT_VIEWER_TEXT_SEARCH_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "viewer/help_document.h"

namespace kolt {

// Where a search text was found: bytes [Offset, Offset + Length) of a
// topic's text.
struct SearchMatch {
  std::size_t Topic = 0;
  std::int32_t Offset = 0;
  std::int32_t Length = 0;

  friend bool operator==(const SearchMatch&, const SearchMatch&) = default;
};

// Every place where the UTF-8 query occurs in the topics' text, in file
// order, matches not overlapping. The text is compared as the viewer shows
// it (decoded characters, line ends and cross-reference blanks as blanks),
// with the letters of ASCII and Latin-1 in either case alike. An empty query
// matches nothing.
// Each topic is loaded for the time it is searched.
std::vector<SearchMatch> FindMatches(const HelpDocument& document, std::string_view query);

}  // namespace kolt

#endif  // KOLT_VIEWER_TEXT_SEARCH_H_
