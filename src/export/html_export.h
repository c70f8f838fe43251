// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_HTML_EXPORT_H_
#define KOLT_EXPORT_HTML_EXPORT_H_

#include <kolt/help_file.h>

#include <optional>
#include <string>
#include <vector>

#include "export/export_options.h"
#include "export/output_target.h"
#include "export/topic_catalog.h"

namespace kolt {

// Writes the help file as a static site into the staged directory: a page
// for each topic (or one page for all), index.html, the stylesheet, the
// search script and its index. Gives the names of the files written, or
// the reader's error when a topic cannot be read.
help::ReadResult<std::vector<std::string>> WriteHtmlSite(help::HelpFile& file,
                                                         const TopicCatalog& catalog,
                                                         const ExportOptions& options,
                                                         OutputTarget& target);

}  // namespace kolt

#endif  // KOLT_EXPORT_HTML_EXPORT_H_
