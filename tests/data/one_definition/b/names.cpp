// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
namespace kolt {
namespace {

struct Local {};

}  // namespace

inline constexpr std::string_view kExtension = ".hlp";
struct Range final : public Base {
  int Last;
};
class Reader {};
const int kShared = 1;
using Count = long;
struct Range::Part {};
struct Local {};

}  // namespace kolt
