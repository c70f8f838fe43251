// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_FIX_SOURCES_H_
#define KOLT_CHECK_FIX_SOURCES_H_

#include <span>
#include <string>
#include <vector>

#include "check/check_report.h"
#include "check/source_analysis.h"
#include "tool/tool_program.h"

namespace kolt::check {

struct FixRun {
  // Each source as it stands after its fixes, checked again (not filled on
  // a dry run).
  std::vector<CheckedSource> Checked;
  bool Trouble = false;  // a source could not be read, rewritten or was refused
  bool Pending = false;  // a dry run found fixes to make
};

// kolt-check --fix: applies the safe fixes to each source, found as kolt
// finds it. A source is rewritten only from what was read of it whole, only
// when it is UTF-8 text, and only when it still holds those same bytes
// once the fixes are made; the new bytes go through the tools' staged
// output. On a dry run nothing is written and the fixes are printed as a
// unified diff on the context's Output. The reasons for leaving a source
// as it is go to the context's Messages.
FixRun FixSources(std::span<const std::string> arguments, const CheckOptions& options, bool dryRun,
                  ToolContext& context);

}  // namespace kolt::check

#endif  // KOLT_CHECK_FIX_SOURCES_H_
