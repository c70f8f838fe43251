// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_CHECK_FINDING_H_
#define KOLT_CHECK_FINDING_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/source_analysis.h"

namespace kolt::check {

// A diagnostic while the source is being read: places are byte offsets,
// turned into lines and columns once the whole source is known.
struct FindingNote {
  std::int32_t Begin = 0;
  std::int32_t End = 0;
  std::string Text;
};

struct FindingFix {
  std::int32_t Begin = 0;
  std::int32_t End = 0;
  std::string Replacement;
};

struct Finding {
  std::int32_t Begin = 0;
  std::int32_t End = 0;
  Severity Level = Severity::kWarning;
  std::string_view Id;
  std::string Text;
  std::vector<FindingNote> Notes;
  std::vector<FindingFix> Fixes;
  bool StopsCompiler = false;
  std::optional<std::int32_t> CompilerLine;
};

using Findings = std::vector<Finding>;

// A warning of the checker's own at [begin, end).
inline Finding Warning(std::int32_t begin, std::int32_t end, std::string_view id,
                       std::string text) {
  Finding finding;
  finding.Begin = begin;
  finding.End = end;
  finding.Id = id;
  finding.Text = std::move(text);
  return finding;
}

// The pieces joined into one string (GCC's restrict check trips over
// chains of operator+ that start with a literal).
inline std::string Concat(std::initializer_list<std::string_view> pieces) {
  std::string joined;
  for (std::string_view piece : pieces) joined.append(piece);
  return joined;
}

}  // namespace kolt::check

#endif  // KOLT_CHECK_FINDING_H_
