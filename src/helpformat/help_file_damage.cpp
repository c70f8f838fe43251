// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_file_damage.h"

#include <limits>

namespace kolt {

// Builds the damage exception's message and checks, before a loader allocates, that the bytes it
// expects are there.
std::string DamagedHelpFileText(std::string_view fault) {
  return std::string("Damaged help file: ").append(fault);
}

DamagedHelpFile::DamagedHelpFile(std::string_view fault)
    : std::runtime_error(DamagedHelpFileText(fault)) {}

void StoredBytesGuard::Require(std::size_t count, std::string_view fault) {
  if (Room() < static_cast<std::int64_t>(count)) throw DamagedHelpFile(fault);
}

std::int64_t StoredBytesGuard::Room() const {
  constexpr std::int64_t kUnbounded = std::numeric_limits<std::int64_t>::max();
  if (stream_.Status() != StreamOk) return kUnbounded;
  std::int64_t position = stream_.Position();
  // An unknown size or position lets every count through; a position beyond the end gives negative
  // room, which fails even a count of 0.
  if (end_ < 0 || position < 0) return kUnbounded;
  return end_ - position;
}

}  // namespace kolt
