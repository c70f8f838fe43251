// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_file_damage.h"

namespace kolt {

std::string DamagedHelpFileText(std::string_view fault) {
  return std::string("Damaged help file: ").append(fault);
}

DamagedHelpFile::DamagedHelpFile(std::string_view fault)
    : std::runtime_error(DamagedHelpFileText(fault)) {}

void StoredBytesGuard::Require(std::size_t count, std::string_view fault) {
  if (stream_.Status() != StreamOk) return;
  std::int64_t position = stream_.Position();
  if (end_ < 0 || position < 0) return;
  if (position + static_cast<std::int64_t>(count) > end_) throw DamagedHelpFile(fault);
}

}  // namespace kolt
