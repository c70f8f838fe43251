// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_HELP_FILE_DAMAGE_H_
#define KOLT_HELPFORMAT_HELP_FILE_DAMAGE_H_

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "stream/object_stream.h"

namespace kolt {

// What a load routine throws for bytes that no writer produces: a count out
// of range, a block that runs past the end of the file, an index out of
// order. The text is a whole message, "Damaged help file: " and the fault.
class DamagedHelpFile : public std::runtime_error {
 public:
  explicit DamagedHelpFile(std::string_view fault);
};

std::string DamagedHelpFileText(std::string_view fault);

inline constexpr std::string_view kTopicPastEnd = "a topic record runs past the end of the file.";
inline constexpr std::string_view kIndexPastEnd = "the index record runs past the end of the file.";

// Checks that a block is in the file before room is made for it, so that no
// allocation is ever sized by a damaged count. The end is taken once, when
// the guard is made; a stream that has failed has nothing to check.
class StoredBytesGuard {
 public:
  explicit StoredBytesGuard(ObjectStream& stream) : stream_(stream), end_(stream.Size()) {}

  // Throws DamagedHelpFile(fault) when fewer than count bytes follow the
  // stream's position.
  void Require(std::size_t count, std::string_view fault);
  // How many bytes Require lets through from the stream's position now: the
  // bytes up to the end, or the most there can be when either is unknown.
  std::int64_t Room() const;

 private:
  ObjectStream& stream_;
  std::int32_t end_;
};

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_HELP_FILE_DAMAGE_H_
