// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TOOL_SARIF_LOG_H_
#define KOLT_TOOL_SARIF_LOG_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/json_writer.h"

namespace kolt {

// A place in a file as a SARIF log gives it: lines from 1, columns in
// Unicode code points from 1. A column of 0 is left out, and a start line
// of 0 leaves the region out (a result about the file as a whole).
struct SarifRegion {
  std::int32_t StartLine = 0;
  std::int32_t StartColumn = 0;
  std::int32_t EndLine = 0;
  std::int32_t EndColumn = 0;
};

// One rule of the tool's driver, as its results name it.
struct SarifRule {
  std::string_view Id;
  std::string_view Description;
  bool Enabled = true;
  std::string_view Level;  // "error", "warning" or "note"
};

// One SARIF 2.1.0 log with one run of one tool, written as it goes: the
// driver and its rules first, then each result. A result's members beyond
// its rule, level, message and location (related locations, fixes,
// properties) go through Json() between BeginResult and EndResult.
class SarifLog {
 public:
  SarifLog(std::string_view toolName, std::span<const SarifRule> rules);

  void BeginResult(std::string_view ruleId, std::string_view level, std::string_view message,
                   std::string_view path, const SarifRegion& region);
  void EndResult();

  JsonWriter& Json() { return json_; }
  // The members that name a file, and a place in it.
  void ArtifactLocation(std::string_view path);
  void Region(const SarifRegion& region, JsonKey key = "region");
  void PhysicalLocation(std::string_view path, const SarifRegion& region);

  // The log, closed.
  std::string Take();

 private:
  JsonWriter json_;
  std::span<const SarifRule> rules_;
};

// A relative reference as SARIF wants it: every byte other than the
// unreserved ones and "/" percent-encoded.
std::string SarifUri(std::string_view path);

}  // namespace kolt

#endif  // KOLT_TOOL_SARIF_LOG_H_
