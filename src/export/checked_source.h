// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_CHECKED_SOURCE_H_
#define KOLT_EXPORT_CHECKED_SOURCE_H_

#include <kolt/help_file.h>

#include <functional>
#include <vector>

#include "export/source_check.h"
#include "export/source_export.h"
#include "platform/console.h"

namespace kolt {

// Where the source goes: its bytes, and how to begin again from nothing
// (none where what is written cannot be taken back, as on standard output).
struct SourceOutput {
  Console& Out;
  std::function<void()> Restart;
};

// Writes the source a piece at a time into `output` while kolt compiles the
// same pieces as they come and its help file is compared with `original`,
// so that neither the source nor a help file is ever held whole. What kolt
// itself tells, the header and the index among it, ends the problems when
// the writer found none: the source compiled back must give the file's
// bytes. Where names must change (SourceRenderer::Rename), the sources
// made to find them are written nowhere, and the output begins again.
help::ReadResult<std::vector<SourceProblem>> WriteCheckedSource(SourceRenderer& renderer,
                                                                const SourceOutput& output,
                                                                HelpFileBytes& original);

}  // namespace kolt

#endif  // KOLT_EXPORT_CHECKED_SOURCE_H_
