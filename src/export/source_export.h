// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_SOURCE_EXPORT_H_
#define KOLT_EXPORT_SOURCE_EXPORT_H_

#include <kolt/help_file.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/topic_catalog.h"
#include "export/topic_names.h"

namespace kolt {

// Something of the help file that no source can give kolt to compile back
// into the same bytes.
struct SourceProblem {
  std::optional<std::size_t> Topic;  // its place in file order; none: the file as a whole
  std::string Reason;
};

// Writes a help source that kolt compiles into a help file byte for byte
// the same as the one read: each topic's context numbers under names (see
// SourceNames), its paragraphs as lines that the paragraph reader joins back
// into the same text, and its cross-references as marks around their shown
// text; every line within what the line reader takes whole. What cannot be
// written so is written as near as it can be and reported. The whole file's
// topics are held while it is written.
help::ReadResult<std::string> WriteSource(help::HelpFile& file, const TopicCatalog& catalog,
                                          const TopicNames& names, std::string_view helpFileName,
                                          std::vector<SourceProblem>& problems);

}  // namespace kolt

#endif  // KOLT_EXPORT_SOURCE_EXPORT_H_
