// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_BOOK_LIST_H_
#define KOLT_IMPORT_BOOK_LIST_H_

#include <string>
#include <string_view>
#include <vector>

namespace kolt {

// The chapters a book's list file names (a SUMMARY.md: Markdown whose
// links lead to the book's files), in the order of its links, each once,
// as paths beside the list file. Links with an address of their own
// (https:, mailto:), empty ones (a chapter not written yet) and a link to
// the list itself name no chapter.
std::vector<std::string> BookChapters(std::string_view listPath, std::string_view listText);

}  // namespace kolt

#endif  // KOLT_IMPORT_BOOK_LIST_H_
