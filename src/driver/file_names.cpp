// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "driver/file_names.h"

#include <algorithm>
#include <vector>

#include "platform/file_lookup.h"

namespace kolt {
namespace {

// Turns command-line names into two parallel forms: an upper-cased one for messages and a
// case-keeping one for reaching the file. Both go through Derive, which either keeps a name whole
// or rebuilds it from its parts with the given extension; the path form is then matched against
// the file system. The source is located first, since a help file without an argument of its own
// takes both forms from it. The three part limits add up to kMaxFileName: 67 + 8 + 4 = 79.
constexpr std::size_t kMaxDirectoryPart = 67;
constexpr std::size_t kMaxBasePart = 8;
constexpr std::size_t kMaxExtensionPart = 4;

struct NameParts {
  std::string_view Directory;
  std::string_view Base;
  std::string_view Extension;
};

NameParts SplitFileName(std::string_view name) {
  std::size_t separator = name.find_last_of("\\:/");
  std::size_t directoryLength = separator == std::string_view::npos ? 0 : separator + 1;
  std::string_view rest = name.substr(directoryLength);
  // Without a dot, find gives npos and the clamp leaves the extension empty. The extension keeps
  // its dot: "docs/guide.v2.txt" splits into "docs/", "guide" and ".v2.txt".
  std::size_t dot = std::min(rest.find('.'), rest.size());
  return {name.substr(0, directoryLength), rest.substr(0, dot), rest.substr(dot)};
}

enum class ExtensionCase { kAsGiven, kFollowBase };

// The derivation itself, on a name whose letter case is already what the
// result should show.
std::string Derive(std::string_view name, std::string_view extension, bool force,
                   ExtensionCase extensionCase) {
  name = name.substr(0, kMaxFileName);
  NameParts parts = SplitFileName(name);
  // A lone trailing dot counts as an extension, so "GUIDE." is kept as it stands.
  if (!force && !parts.Extension.empty()) return std::string(name);
  std::string_view base = parts.Base.substr(0, kMaxBasePart);
  std::string added(extension.substr(0, kMaxExtensionPart));
  // A base without letters, such as "123", gets the lower-case extension too.
  if (extensionCase == ExtensionCase::kFollowBase && !HasUpperWithoutLower(base)) {
    added = LowerCaseAsciiString(added);
  }
  std::string result(parts.Directory.substr(0, kMaxDirectoryPart));
  result.append(base).append(added);
  return result;
}

}  // namespace

ShortString DeriveFileName(std::string_view name, std::string_view extension, bool force) {
  std::string upper = UpperCaseAsciiString(name.substr(0, kMaxFileName));
  return ShortString(Derive(upper, extension, force, ExtensionCase::kAsGiven));
}

std::string DeriveFilePath(std::string_view name, std::string_view extension, bool force) {
  std::string path = Derive(name, extension, force, ExtensionCase::kFollowBase);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

bool FileIsPresent(FileSystem& fileSystem, std::string_view name) {
  return fileSystem.QueryAttributes(std::string(name.substr(0, kMaxFileName)));
}

std::string FindFile(FileSystem& fileSystem, std::string_view path) {
  const std::string names[] = {std::string(path), UpperCaseAsciiString(path)};
  return LookUpFile(fileSystem, names);
}

std::string FindFileToCreate(FileSystem& fileSystem, std::string_view path) {
  const std::string names[] = {std::string(path), UpperCaseAsciiString(path)};
  return LookUpFileToCreate(fileSystem, names);
}

NamedFile LocateSource(FileSystem& fileSystem, std::string_view argument) {
  return {DeriveFileName(argument, kSourceFileExtension, false).str(),
          FindFile(fileSystem, DeriveFilePath(argument, kSourceFileExtension, false))};
}

NamedFile LocateHelpFile(FileSystem& fileSystem, const NamedFile& source,
                         std::optional<std::string_view> argument) {
  if (argument) {
    return {DeriveFileName(*argument, kHelpFileExtension, false).str(),
            FindFileToCreate(fileSystem, DeriveFilePath(*argument, kHelpFileExtension, false))};
  }
  // Force is needed because the source name already carries an extension: without it the name
  // would come back whole, and the help file would be the source itself.
  return {DeriveFileName(source.Name, kHelpFileExtension, true).str(),
          FindFileToCreate(fileSystem, DeriveFilePath(source.Path, kHelpFileExtension, true))};
}

}  // namespace kolt
