// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "platform/path_names.h"

#include <vector>

namespace kolt {

// Works on paths purely as text. PathWithExtension builds on PathStem, which builds on
// PathFileName. Functions returning a string_view point into the caller's characters, which must
// outlive the result; the others return a new string.
std::string_view PathFileName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view PathStem(std::string_view path) {
  std::string_view name = PathFileName(path);
  // Otherwise the dot at index 1 would count as an extension's and leave ".".
  if (name == "..") return name;
  std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string PathWithExtension(std::string_view path, std::string_view extension) {
  std::string_view name = PathFileName(path);
  // For "a/b.md" this is 6 - 4 + 1 = 3, which keeps "a/b".
  std::size_t kept = path.size() - name.size() + PathStem(path).size();
  std::string result(path.substr(0, kept));
  result += extension;
  return result;
}

std::string_view ParentPath(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  // The slash stays in at first so that "/a" gives "/"; the loop then trims "a//" to "a".
  std::string_view folder = path.substr(0, slash + 1);
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return folder;
}

std::string JoinPath(std::string_view base, std::string_view relative) {
  if (base.empty() || relative.starts_with('/')) return std::string(relative);
  std::string joined(base);
  if (!joined.ends_with('/')) joined += '/';
  joined += relative;
  return joined;
}

std::string NormalPath(std::string_view path) {
  if (path.empty()) return {};
  bool fromRoot = path.front() == '/';
  bool closingSlash = path.back() == '/';
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (at < path.size()) {
    std::size_t slash = path.find('/', at);
    std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    std::string_view part = path.substr(at, end - at);
    // True also when only slashes follow, so a final "." or ".." still marks a folder: "a/."
    // becomes "a/".
    bool last = end == path.size() || path.find_first_not_of('/', end) == std::string_view::npos;
    at = end + 1;
    if (part.empty()) continue;
    if (part == ".") {
      closingSlash = closingSlash || last;
    } else if (part == ".." && !parts.empty() && parts.back() != "..") {
      parts.pop_back();
      closingSlash = closingSlash || last;
    } else if (part != ".." || !fromRoot) {
      parts.push_back(part);
    }
  }
  std::string normal;
  normal.reserve(path.size() + 1);
  if (fromRoot) normal.push_back('/');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) normal.push_back('/');
    normal.append(parts[i]);
  }
  // With no parts left, a slash would turn "a/.." into "/", the root, instead of "."; for "/" it
  // would double the one already written.
  if (closingSlash && !parts.empty() && parts.back() != "..") normal.push_back('/');
  if (normal.empty()) normal.push_back('.');
  return normal;
}

}  // namespace kolt
