// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/sarif_log.h"

#include <cstdio>

#include "tool/package_version.h"

namespace kolt {
namespace {

// Builds a SARIF log as JSON in one forward pass, with every method writing to the same
// JsonWriter, so the order of calls is the order of the output. The constructor writes the tool
// and its rules, then leaves the results array open. Each BeginResult and EndResult pair adds one
// object to that array, and members written through Json() between the two land in that object.
// Take closes what the constructor opened and hands over the text.
void WriteRules(JsonWriter& json, std::span<const SarifRule> rules) {
  json.Key("rules");
  json.BeginArray();
  for (const SarifRule& rule : rules) {
    json.BeginObject();
    json.Key("id");
    json.String(rule.Id);
    json.Key("shortDescription");
    json.BeginObject();
    json.Key("text");
    json.String(rule.Description);
    json.EndObject();
    json.Key("defaultConfiguration");
    json.BeginObject();
    json.Key("enabled");
    json.Bool(rule.Enabled);
    json.Key("level");
    json.String(rule.Level);
    json.EndObject();
    json.EndObject();
  }
  json.EndArray();
}

}  // namespace

// Only the span is kept, not the rules: the array and the text its views point to must outlive the
// last BeginResult, which searches them again.
SarifLog::SarifLog(std::string_view toolName, std::span<const SarifRule> rules) : rules_(rules) {
  json_.BeginObject();
  json_.Key("$schema");
  json_.String("https://json.schemastore.org/sarif-2.1.0.json");
  json_.Key("version");
  json_.String("2.1.0");
  json_.Key("runs");
  json_.BeginArray();
  json_.BeginObject();
  json_.Key("tool");
  json_.BeginObject();
  json_.Key("driver");
  json_.BeginObject();
  json_.Key("name");
  json_.String(toolName);
  json_.Key("version");
  json_.String(PackageVersion());
  WriteRules(json_, rules_);
  json_.EndObject();
  json_.EndObject();
  json_.Key("columnKind");
  json_.String("unicodeCodePoints");
  json_.Key("results");
  json_.BeginArray();
}

void SarifLog::BeginResult(std::string_view ruleId, std::string_view level,
                           std::string_view message, std::string_view path,
                           const SarifRegion& region) {
  json_.BeginObject();
  json_.Key("ruleId");
  json_.String(ruleId);
  // The index is the rule's place in the array WriteRules wrote, as both walk rules_ in the same
  // order. The first match wins, and an id that is not among the rules gets no ruleIndex.
  for (std::size_t index = 0; index < rules_.size(); ++index) {
    if (rules_[index].Id != ruleId) continue;
    json_.Key("ruleIndex");
    json_.Number(static_cast<std::int64_t>(index));
    break;
  }
  json_.Key("level");
  json_.String(level);
  json_.Key("message");
  json_.BeginObject();
  json_.Key("text");
  json_.String(message);
  json_.EndObject();
  json_.Key("locations");
  json_.BeginArray();
  json_.BeginObject();
  PhysicalLocation(path, region);
  json_.EndObject();
  json_.EndArray();
}

// Closes the result object alone, so whatever was opened through Json() must be closed before
// this.
void SarifLog::EndResult() {
  json_.EndObject();
}

void SarifLog::ArtifactLocation(std::string_view path) {
  json_.Key("artifactLocation");
  json_.BeginObject();
  json_.Key("uri");
  json_.String(SarifUri(path));
  json_.EndObject();
}

// The start line is written unchecked, so a caller with a region that may be empty tests it first,
// as PhysicalLocation does.
void SarifLog::Region(const SarifRegion& region, JsonKey key) {
  json_.Key(key);
  json_.BeginObject();
  json_.Key("startLine");
  json_.Number(region.StartLine);
  if (region.StartColumn > 0) {
    json_.Key("startColumn");
    json_.Number(region.StartColumn);
  }
  if (region.EndLine > 0) {
    json_.Key("endLine");
    json_.Number(region.EndLine);
  }
  if (region.EndColumn > 0) {
    json_.Key("endColumn");
    json_.Number(region.EndColumn);
  }
  json_.EndObject();
}

void SarifLog::PhysicalLocation(std::string_view path, const SarifRegion& region) {
  json_.Key("physicalLocation");
  json_.BeginObject();
  ArtifactLocation(path);
  if (region.StartLine > 0) Region(region);
  json_.EndObject();
}

// Closes, from the inside out, the results, the run, the runs and the log; a result still open
// here would shift each close by one level.
std::string SarifLog::Take() {
  json_.EndArray();
  json_.EndObject();
  json_.EndArray();
  json_.EndObject();
  return json_.Take();
}

std::string SarifUri(std::string_view path) {
  std::string uri;
  for (char c : path) {
    // Without the cast, a byte from 0x80 up could be negative as a char and print as more than two
    // hex digits.
    auto byte = static_cast<unsigned char>(c);
    bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                 (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                 c == '/';
    if (plain) {
      uri += c;
    } else {
      // Room for "%", two digits and the closing NUL: a space becomes "%20", and a "%" already in
      // the path becomes "%25".
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    }
  }
  return uri;
}

}  // namespace kolt
