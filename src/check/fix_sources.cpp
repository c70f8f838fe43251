// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "check/fix_sources.h"

#include "check/safe_fixes.h"
#include "common/status.h"
#include "source/source_file.h"
#include "tool/file_contents.h"
#include "tool/input_file.h"
#include "tool/output_file.h"
#include "tool/text_source.h"
#include "tool/unified_diff.h"

namespace kolt::check {
namespace {

// Applies fixes to each named source and collects what is left to report. Each source is read,
// tested for being rewritable text, analysed and fixed in memory; then a dry run writes only a
// diff, while a real run replaces the file and adds the source to Checked. A failure is reported,
// sets Trouble and leaves that source out of Checked, but the remaining ones are still handled.
std::string FixedCount(std::size_t count) {
  return "fixed " + std::to_string(count) + (count == 1 ? " problem" : " problems");
}

// Rewrites the source with its fixed bytes unless it no longer holds what
// was read of it.
Status Rewrite(FileSystem& files, const std::string& path, const std::string& read,
               const std::string& fixed) {
  Result<std::string> now = ReadFileContents(files, path);
  if (!now) return now.Error();
  // Compares the whole contents, so an edit saved since the first read is not overwritten with
  // fixes made for the older bytes.
  if (now.Value() != read) {
    return Status{StatusCode::kRefused,
                  path + ": changed while kolt-check --fix ran: nothing is changed", 0};
  }
  if (Status written = ReplaceFile(files, path, fixed, {}); !written) {
    return WithPath(path, written);
  }
  return OkStatus();
}

}  // namespace

FixRun FixSources(std::span<const std::string> arguments, const CheckOptions& options, bool dryRun,
                  ToolContext& context) {
  FixRun run;
  for (const std::string& argument : arguments) {
    std::string path = FindInputFile(context.Files, argument, kSourceFileExtension);
    Result<std::string> bytes = ReadFileContents(context.Files, path);
    if (!bytes) {
      context.Messages.Report(bytes.Error().Message);
      run.Trouble = true;
      continue;
    }
    if (Status text = RequireRewritableText(bytes.Value()); !text) {
      context.Messages.Report(path, text.Message);
      run.Trouble = true;
      continue;
    }
    SourceAnalysis analysis = AnalyseSource(bytes.Value(), options);
    FixedSource fixed = ApplySafeFixes(bytes.Value(), analysis, options);
    if (dryRun) {
      context.Output.Write(UnifiedDiff(path, bytes.Value(), fixed.Bytes));
      // Stays true once any source has a fix to apply; a dry run adds nothing to Checked.
      run.Pending = run.Pending || !fixed.Applied.empty();
      continue;
    }
    if (!fixed.Applied.empty()) {
      if (Status rewritten = Rewrite(context.Files, path, bytes.Value(), fixed.Bytes); !rewritten) {
        context.Messages.Report(rewritten.Message);
        run.Trouble = true;
        continue;
      }
      context.Messages.Report(path, FixedCount(fixed.Applied.size()));
      // The first analysis holds places in the old bytes. Checked keeps the fixed bytes, so lines
      // and columns must be worked out anew from them.
      analysis = AnalyseSource(fixed.Bytes, options);
    }
    run.Checked.push_back({.Path = path,
                           .Source = SourceWindow::Holding(std::move(fixed.Bytes)),
                           .Analysis = std::move(analysis)});
  }
  return run;
}

}  // namespace kolt::check
