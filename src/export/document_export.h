// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_DOCUMENT_EXPORT_H_
#define KOLT_EXPORT_DOCUMENT_EXPORT_H_

#include <kolt/help_file.h>

#include "export/export_options.h"
#include "export/topic_catalog.h"
#include "platform/console.h"

namespace kolt {

// The help file as one CommonMark document: a section with an anchor for
// each topic in file order, cross-references as links to those anchors,
// unwrapped paragraphs as fenced blocks (or, where they hold links, as HTML
// preformatted blocks, which keep them). Written a topic at a time.
help::ReadResult<bool> WriteMarkdown(help::HelpFile& file, const TopicCatalog& catalog,
                                     const ExportOptions& options, Console& out);

// The help file as plain text: each topic laid out at the width as the
// viewer lays it out, a line of marks under each line that shows
// cross-references ("^" for one with a topic, "?" for one without), and
// where each cross-reference leads. Written a topic at a time.
help::ReadResult<bool> WriteText(help::HelpFile& file, const TopicCatalog& catalog,
                                 const ExportOptions& options, Console& out);

}  // namespace kolt

#endif  // KOLT_EXPORT_DOCUMENT_EXPORT_H_
