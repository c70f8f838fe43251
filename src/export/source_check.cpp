// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/source_check.h"

#include <algorithm>
#include <cstdint>

#include "common/little_endian.h"
#include "compiler/memory_compile.h"
#include "helpformat/help_file_format.h"

namespace kolt {
namespace {

std::string Hex(unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// Walks the records of a help file, as far as its bytes hold them, to the
// field that a byte lies in.
class FieldFinder {
 public:
  FieldFinder(std::span<const unsigned char> bytes, std::size_t offset)
      : bytes_(bytes), offset_(offset) {}

  std::string Find() {
    if (offset_ < 4) return "the header's magic";
    if (offset_ < 8) return "the header's size field";
    if (offset_ < 12) return "the header's index position";
    if (bytes_.size() < kHeaderLength) return "past the end of the file";
    auto indexStart = static_cast<std::int32_t>(DecodeFixed32(bytes_.data() + 8));
    std::size_t at = kHeaderLength;
    for (std::size_t topic = 1; indexStart > 0 && at < static_cast<std::size_t>(indexStart);
         ++topic) {
      std::string name = "topic " + std::to_string(topic) + "'s ";
      std::optional<std::string> field = InTopic(at, name);
      if (field) return *field;
      if (at == kNoPlace) return "a topic record";
    }
    if (at != static_cast<std::size_t>(indexStart)) return "the topic records";
    return InIndex(at);
  }

 private:
  static constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);

  std::optional<std::int16_t> Signed16(std::size_t at) const {
    if (at + 2 > bytes_.size()) return std::nullopt;
    return static_cast<std::int16_t>(DecodeFixed16(bytes_.data() + at));
  }

  // The field of the record at `at`, or none when the byte lies after it;
  // `at` moves to the record's end (kNoPlace where the bytes end first).
  std::optional<std::string> InTopic(std::size_t& at, const std::string& name) const {
    if (offset_ < at + 2) return name + "type identifier";
    at += 2;
    std::optional<std::int16_t> paragraphs = Signed16(at);
    if (offset_ < at + 2 || !paragraphs) return name + "paragraph count";
    at += 2;
    for (std::int16_t p = 1; p <= *paragraphs; ++p) {
      std::string paragraph = name + "paragraph " + std::to_string(p) + "'s ";
      std::optional<std::int16_t> size = Signed16(at);
      if (!size) return paragraph + "size";
      auto length = static_cast<std::uint16_t>(*size);
      if (offset_ < at + 2) return paragraph + "size";
      if (offset_ == at + 2) return paragraph + "wrap flag";
      at += 3;
      if (offset_ < at + length) {
        return paragraph + "text, its byte " + std::to_string(offset_ - at + 1);
      }
      at += length;
    }
    std::optional<std::int16_t> references = Signed16(at);
    if (offset_ < at + 2 || !references) return name + "cross-reference count";
    at += 2;
    std::size_t tableEnd = at + kCrossRefEntryLength * static_cast<std::size_t>(
                                                           std::max<std::int16_t>(*references, 0));
    if (offset_ < tableEnd) {
      std::size_t entry = (offset_ - at) / kCrossRefEntryLength;
      std::size_t within = (offset_ - at) % kCrossRefEntryLength;
      const char* field = within < 2 ? "reference value" : within < 4 ? "offset" : "length";
      return name + "cross-reference " + std::to_string(entry + 1) + "'s " + field;
    }
    at = tableEnd > bytes_.size() ? kNoPlace : tableEnd;
    return std::nullopt;
  }

  std::string InIndex(std::size_t at) const {
    if (offset_ < at + 2) return "the index's type identifier";
    if (offset_ < at + 4) return "the index's used count";
    std::optional<std::int16_t> capacity = Signed16(at + 4);
    if (offset_ < at + 6 || !capacity) return "the index's capacity";
    std::size_t slots = static_cast<std::uint16_t>(*capacity);
    std::size_t numbers = at + 6;
    std::size_t positions = numbers + 2 * slots;
    if (offset_ < positions) {
      return "the index's context number in slot " + std::to_string((offset_ - numbers) / 2 + 1);
    }
    if (offset_ < positions + 4 * slots) {
      return "the index's position in slot " + std::to_string((offset_ - positions) / 4 + 1);
    }
    return "what follows the index record";
  }

  std::span<const unsigned char> bytes_;
  std::size_t offset_;
};

}  // namespace

std::string FieldAt(std::span<const unsigned char> helpFile, std::size_t offset) {
  return FieldFinder(helpFile, offset).Find();
}

Status CheckCompiledSource(std::string_view source, std::span<const unsigned char> helpFile) {
  Result<CompiledHelp> compiled = CompileInMemory(source, "SOURCE.HLP");
  if (!compiled) {
    std::string message = compiled.Error().Message;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) {
      message.pop_back();
    }
    return Status{StatusCode::kRejected, "kolt refuses the source written: " + message, 0};
  }
  const std::string& again = compiled.Value().Bytes;
  auto differs =
      std::mismatch(helpFile.begin(), helpFile.end(), again.begin(), again.end(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); });
  auto at = static_cast<std::size_t>(differs.first - helpFile.begin());
  if (at == helpFile.size() && at == again.size()) return OkStatus();
  std::string reason;
  if (at == again.size()) {
    reason = "the help file goes on after the " + std::to_string(again.size()) +
             " bytes that kolt writes for what it holds, from offset " + std::to_string(at) + " (" +
             FieldAt(helpFile, at) + ")";
  } else if (at == helpFile.size()) {
    reason = "the help file ends after " + std::to_string(at) + " bytes, where kolt writes " +
             std::to_string(again.size()) + " for what it holds";
  } else {
    reason = "kolt writes the byte at offset " + std::to_string(at) + " (" + FieldAt(helpFile, at) +
             ") as " + Hex(static_cast<unsigned char>(again[at])) + ", not " + Hex(helpFile[at]);
  }
  return Status{StatusCode::kRejected, reason + "; no source gives this help file", 0};
}

}  // namespace kolt
