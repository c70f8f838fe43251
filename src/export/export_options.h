// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_EXPORT_OPTIONS_H_
#define KOLT_EXPORT_EXPORT_OPTIONS_H_

#include <optional>
#include <string>

namespace kolt {

enum class ExportKind { kHtml, kMarkdown, kText, kSource };

inline constexpr int kDefaultTextWidth = 78;

// What the command line asks of an export.
struct ExportOptions {
  ExportKind Kind = ExportKind::kHtml;
  std::string HelpFile;
  std::string Output;  // "-": standard output (not for HTML)
  bool Force = false;
  bool SinglePage = false;
  std::string Title;  // the site's or document's title; the help file's name when empty
  std::optional<std::string> NamesFile;
  int Width = kDefaultTextWidth;
  std::string Language = "en";
};

// Why an export stopped: the text after "kolt-export: NAME: ", and the name.
struct ExportFailure {
  std::string Name;
  std::string Text;
};

}  // namespace kolt

#endif  // KOLT_EXPORT_EXPORT_OPTIONS_H_
