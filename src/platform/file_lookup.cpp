// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "platform/file_lookup.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace kolt {
namespace {

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

char FoldedLetter(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualWithoutLetterCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b,
                            [](char x, char y) { return FoldedLetter(x) == FoldedLetter(y); });
}

// The entries of `directory` that match `part` without letter case, the one
// written as typed first, then the others in byte order.
std::vector<std::string> MatchingEntries(FileSystem& fileSystem, const std::string& directory,
                                         std::string_view part) {
  std::vector<std::string> entries = fileSystem.ListDirectory(directory);
  std::sort(entries.begin(), entries.end());
  std::vector<std::string> matches;
  for (std::string& entry : entries) {
    if (entry == part) {
      matches.insert(matches.begin(), std::move(entry));
    } else if (EqualWithoutLetterCase(entry, part)) {
      matches.push_back(std::move(entry));
    }
  }
  return matches;
}

// Matches parts[next...] below `reached` (which ends in "/" or is empty);
// the first whole path that exists.
std::optional<std::string> MatchParts(FileSystem& fileSystem, const std::string& reached,
                                      std::span<const std::string_view> parts) {
  if (parts.empty()) return std::nullopt;
  std::string_view part = parts.front();
  bool last = parts.size() == 1;
  // An empty part (a leading, doubled or closing slash), "." and ".." are
  // no names to match.
  std::vector<std::string> candidates;
  if (part.empty() || part == "." || part == "..") {
    candidates.emplace_back(part);
  } else {
    candidates = MatchingEntries(fileSystem, reached.empty() ? "" : reached, part);
  }
  for (const std::string& candidate : candidates) {
    std::string path = reached + candidate;
    if (last) {
      if (fileSystem.QueryAttributes(path)) return path;
      continue;
    }
    if (auto found = MatchParts(fileSystem, path + "/", parts.subspan(1))) return found;
  }
  return std::nullopt;
}

}  // namespace

std::string LookUpFile(FileSystem& fileSystem, std::span<const std::string> names) {
  if (names.empty()) return {};
  for (const std::string& name : names) {
    if (fileSystem.QueryAttributes(name)) return name;
  }
  for (const std::string& name : names) {
    std::vector<std::string_view> parts = SplitPath(name);
    if (auto found = MatchParts(fileSystem, "", parts)) return *found;
  }
  return names.front();
}

std::string LookUpFileToCreate(FileSystem& fileSystem, std::span<const std::string> names) {
  std::string found = LookUpFile(fileSystem, names);
  if (names.empty() || fileSystem.QueryAttributes(found)) return found;
  const std::string& wanted = names.front();
  std::size_t slash = wanted.rfind('/');
  // A name in the current folder, or right below the root, has no folder to find.
  if (slash == std::string::npos || slash == 0) return wanted;
  const std::string folders[] = {wanted.substr(0, slash)};
  return LookUpFile(fileSystem, folders) + wanted.substr(slash);
}

}  // namespace kolt
