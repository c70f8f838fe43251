// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_IMPORT_MARKDOWN_IMPORT_H_
#define KOLT_IMPORT_MARKDOWN_IMPORT_H_

#include <vector>

#include "import/import_model.h"

namespace kolt {

// Markdown documents, in order, as one help source: each heading up to the
// options' level starts a topic, and links between the documents' headings
// become cross-references.
ImportResult ImportMarkdown(const std::vector<MarkdownFile>& files, const ImportOptions& options);

}  // namespace kolt

#endif  // KOLT_IMPORT_MARKDOWN_IMPORT_H_
