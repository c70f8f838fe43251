// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/line_ends.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string_view>

namespace kolt {
namespace {

constexpr std::string_view kByteOrderMark{"\xEF\xBB\xBF"};
constexpr std::byte kCarriageReturn{13};
constexpr std::byte kLineFeed{10};

bool Contains(std::span<const std::byte> bytes, std::byte wanted) {
  return std::memchr(bytes.data(), std::to_integer<int>(wanted), bytes.size()) != nullptr;
}

bool IsByteOrderMark(std::span<const std::byte> bytes) {
  return bytes.size() >= kByteOrderMark.size() &&
         std::memcmp(bytes.data(), kByteOrderMark.data(), kByteOrderMark.size()) == 0;
}

// What a whole scan of a regular file finds, from its start up to its first CR.
struct ScanResult {
  std::array<std::byte, 3> FirstBytes{};
  std::size_t FirstBytesSeen = 0;
  bool SawCarriageReturn = false;
  bool SawLineFeed = false;
};

ScanResult ScanToFirstCarriageReturn(ObjectStream& source) {
  ScanResult result;
  for (std::span<const std::byte> bytes = source.BufferedInput(); !bytes.empty();
       bytes = source.BufferedInput()) {
    std::size_t wanted = std::min(bytes.size(), result.FirstBytes.size() - result.FirstBytesSeen);
    std::copy_n(bytes.begin(), wanted, result.FirstBytes.begin() + result.FirstBytesSeen);
    result.FirstBytesSeen += wanted;
    if (Contains(bytes, kCarriageReturn)) {
      result.SawCarriageReturn = true;
      break;
    }
    result.SawLineFeed = result.SawLineFeed || Contains(bytes, kLineFeed);
    source.ConsumeBuffered(bytes.size());
  }
  return result;
}

LineEnds ExamineRegularFile(ObjectStream& source) {
  std::int32_t start = source.Position();
  ScanResult scan = ScanToFirstCarriageReturn(source);
  bool hasMark =
      start == 0 && IsByteOrderMark(std::span(scan.FirstBytes).first(scan.FirstBytesSeen));
  source.Seek(start + (hasMark ? static_cast<std::int32_t>(kByteOrderMark.size()) : 0));
  return LineEnds{.LineFeedEndsLines = scan.SawLineFeed && !scan.SawCarriageReturn};
}

// Only the bytes the first fill of the buffer brought can be looked at
// without consuming them; a pipe that delivers its first three bytes in
// pieces keeps a mark it starts with.
void SkipByteOrderMarkInPlace(ObjectStream& source) {
  if (IsByteOrderMark(source.BufferedInput())) source.ConsumeBuffered(kByteOrderMark.size());
}

}  // namespace

LineEnds ExamineSource(ObjectStream& source, FileSystem& fileSystem) {
  if (source.Status() != StreamOk) return {};
  if (fileSystem.IsRegularFile(source.handle())) return ExamineRegularFile(source);
  if (source.Position() == 0) SkipByteOrderMarkInPlace(source);
  return {};
}

}  // namespace kolt
