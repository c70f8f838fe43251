// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
namespace kolt {

inline constexpr std::string_view kExtension = ".HLP";
struct Range {
  int First;
};
class Reader;
extern const int kShared;
using Count = int;

namespace inner {
struct Range {};
}  // namespace inner

}  // namespace kolt
