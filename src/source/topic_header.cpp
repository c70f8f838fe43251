// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/topic_header.h"

#include <algorithm>
#include <array>

namespace kolt {
namespace {

constexpr std::int32_t kLargestNumber = 2147483647;

// Letters, digits and "_", looked up: every byte of every header passes here.
constexpr std::array<bool, 256> kWordCharacters = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c) {
    table[static_cast<std::size_t>(c)] =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  }
  return table;
}();

bool IsWordCharacter(char c) {
  return kWordCharacters[static_cast<unsigned char>(c)];
}

bool IsSkipped(char c) {
  return c == ' ' || c == '\b';
}

// Decimal digits only, at most 2147483647, however many leading zeros: a
// larger value fails instead of wrapping round. The low 16 bits are kept.
std::optional<std::uint16_t> ConvertNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > kLargestNumber) return std::nullopt;
  }
  return static_cast<std::uint16_t>(value & 0xFFFF);
}

// NextWord, inline where the header parser takes word after word.
[[gnu::always_inline]] inline std::string_view TakeWord(std::string_view line,
                                                        std::int16_t& position) {
  // 0-based from here on; a position past the end stays where it is.
  auto at = static_cast<std::size_t>(position - 1);
  while (at < line.size() && IsSkipped(line[at])) ++at;
  if (at >= line.size()) {
    if (at > static_cast<std::size_t>(position - 1)) position = static_cast<std::int16_t>(at + 1);
    return {};
  }
  std::size_t start = at++;
  if (IsWordCharacter(line[start])) {
    while (at < line.size() && IsWordCharacter(line[at])) ++at;
  }
  position = static_cast<std::int16_t>(at + 1);
  return line.substr(start, at - start);
}

// Whether the next word is the single character `c` (no word character),
// leaving the position where it was.
bool NextWordIs(std::string_view line, std::int16_t position, char c) {
  auto at = static_cast<std::size_t>(position - 1);
  while (at < line.size() && IsSkipped(line[at])) ++at;
  return at < line.size() && line[at] == c;
}

bool IsTopicKeyword(std::string_view word) {
  constexpr std::string_view kKeyword = "TOPIC";
  if (word.size() != kKeyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (UpperAscii(word[i]) != kKeyword[i]) return false;
  }
  return true;
}

// Where the word just taken began: the position moved past it.
std::int16_t WordStart(std::int16_t position, std::string_view word) {
  return static_cast<std::int16_t>(position - static_cast<std::int16_t>(word.size()));
}

}  // namespace

std::string_view NextWord(std::string_view line, std::int16_t& position) {
  return TakeWord(line, position);
}

std::optional<TopicHeaderChain> TopicHeaderParser::ParseTopicHeader(std::string_view line) {
  std::optional<TopicHeaderChain> chain;
  ParseTopicHeader(line, chain);
  return chain;
}

void TopicHeaderParser::ParseTopicHeader(std::string_view line,
                                         std::optional<TopicHeaderChain>& chain) {
  std::int16_t position = 1;
  namePlaces_.clear();
  if (TakeWord(line, position) != ".") {
    chain.reset();
    return;
  }
  std::string_view keyword = TakeWord(line, position);
  if (!IsTopicKeyword(keyword)) Fail(WordStart(position, keyword), MessageKind::kTopicExpected);
  if (!chain) chain.emplace();
  ParseTopicNameList(line, position, *chain);
}

void TopicHeaderParser::Fail(std::int16_t position, MessageKind kind) {
  failurePosition_ = position;
  messages_.ReportError(kind);
}

void TopicHeaderParser::ParseTopicNameList(std::string_view line, std::int16_t& position,
                                           TopicHeaderChain& chain) {
  std::size_t count = 0;
  for (;;) {
    if (count == chain.size()) chain.emplace_back();
    ParseTopicName(line, position, chain[count]);
    ++count;
    if (!NextWordIs(line, position, ',')) break;
    TakeWord(line, position);
  }
  chain.resize(count);
  std::reverse(chain.begin(), chain.end());
}

void TopicHeaderParser::ParseTopicName(std::string_view line, std::int16_t& position,
                                       TopicHeaderEntry& entry) {
  std::string_view name = TakeWord(line, position);
  if (name.empty()) Fail(position, MessageKind::kExpectedTopicDefinition);
  HeaderNamePlace place{.Position = WordStart(position, name),
                        .Length = static_cast<std::int16_t>(name.size())};
  entry.Value = NumberName(name, line, position, place);
  entry.Name.assign(name);
  namePlaces_.push_back(place);
}

// An explicit number wins over the table of standard names.
std::uint16_t TopicHeaderParser::NumberName(std::string_view name, std::string_view line,
                                            std::int16_t& position, HeaderNamePlace& place) {
  if (NextWordIs(line, position, '=')) {
    TakeWord(line, position);
    std::string_view digits = TakeWord(line, position);
    std::optional<std::uint16_t> number = ConvertNumber(digits);
    if (!number) Fail(WordStart(position, digits), MessageKind::kExpectedNumeric);
    place.How = NameNumbering::kExplicit;
    place.NumberPosition = WordStart(position, digits);
    place.NumberLength = static_cast<std::int16_t>(digits.size());
    contextCounter_ = *number;
    return *number;
  }
  if (std::optional<std::uint16_t> predefined = LookUpPredefined(name)) {
    place.How = NameNumbering::kPredefined;
    return *predefined;
  }
  ++contextCounter_;
  return contextCounter_;
}

}  // namespace kolt
