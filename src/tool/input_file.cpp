// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "tool/input_file.h"

#include <algorithm>
#include <vector>

#include "common/short_string.h"
#include "platform/file_lookup.h"
#include "platform/path_names.h"

namespace kolt {
// Builds the candidate names in order of preference and leaves the search to LookUpFile. With the
// extension .txt, "intro" gives intro, intro.txt, INTRO and INTRO.TXT, while "INTRO" gives just
// INTRO and INTRO.TXT.
std::string FindInputFile(FileSystem& fileSystem, std::string_view typed,
                          std::string_view defaultExtension) {
  std::vector<std::string> names = {std::string(typed)};
  std::string_view last = PathFileName(typed);
  if (!last.empty() && last.find('.') == std::string_view::npos) {
    std::string extension = HasUpperWithoutLower(last) ? UpperCaseAsciiString(defaultExtension)
                                                       : LowerCaseAsciiString(defaultExtension);
    names.push_back(std::string(typed) + extension);
  }
  // Fixed before the loop, which appends to names and would otherwise go over its own additions.
  std::size_t typedForms = names.size();
  for (std::size_t i = 0; i < typedForms; ++i) {
    std::string upper = UpperCaseAsciiString(names[i]);
    if (std::ranges::find(names, upper) == names.end()) names.push_back(upper);
  }
  return LookUpFile(fileSystem, names);
}

}  // namespace kolt
