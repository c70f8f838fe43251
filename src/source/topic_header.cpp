// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "source/topic_header.h"

#include <algorithm>

namespace kolt {
namespace {

constexpr std::int32_t kLargestNumber = 2147483647;

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsSkipped(char c) {
  return c == ' ' || c == '\b';
}

// Decimal digits only, at most 2147483647, however many leading zeros: a
// larger value fails instead of wrapping round. The low 16 bits are kept.
std::optional<std::uint16_t> ConvertNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  std::int32_t value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    int digit = c - '0';
    if (value > (kLargestNumber - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return static_cast<std::uint16_t>(value & 0xFFFF);
}

// The word at the position, leaving the position where it was.
std::string_view PeekWord(std::string_view line, std::int16_t position) {
  return NextWord(line, position);
}

// Where the word just taken began: the position moved past it.
std::int16_t WordStart(std::int16_t position, std::string_view word) {
  return static_cast<std::int16_t>(position - static_cast<std::int16_t>(word.size()));
}

}  // namespace

std::string_view NextWord(std::string_view line, std::int16_t& position) {
  auto pastEnd = [&](std::int16_t at) { return at > static_cast<std::int16_t>(line.size()); };
  auto at = [&](std::int16_t index) { return line[static_cast<std::size_t>(index - 1)]; };
  while (!pastEnd(position) && IsSkipped(at(position))) ++position;
  if (pastEnd(position)) return {};
  std::int16_t start = position;
  ++position;
  if (IsWordCharacter(at(start))) {
    while (!pastEnd(position) && IsWordCharacter(at(position))) ++position;
  }
  return line.substr(static_cast<std::size_t>(start - 1),
                     static_cast<std::size_t>(position - start));
}

std::optional<TopicHeaderChain> TopicHeaderParser::ParseTopicHeader(std::string_view line) {
  std::int16_t position = 1;
  namePlaces_.clear();
  if (NextWord(line, position) != ".") return std::nullopt;
  std::string_view keyword = NextWord(line, position);
  if (UpperCaseAscii(keyword) != "TOPIC")
    Fail(WordStart(position, keyword), MessageKind::kTopicExpected);
  return ParseTopicNameList(line, position);
}

void TopicHeaderParser::Fail(std::int16_t position, MessageKind kind) {
  failurePosition_ = position;
  messages_.ReportError(kind);
}

TopicHeaderChain TopicHeaderParser::ParseTopicNameList(std::string_view line,
                                                       std::int16_t& position) {
  TopicHeaderChain chain;
  chain.push_back(ParseTopicName(line, position));
  while (PeekWord(line, position) == ",") {
    NextWord(line, position);
    chain.push_back(ParseTopicName(line, position));
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

TopicHeaderEntry TopicHeaderParser::ParseTopicName(std::string_view line, std::int16_t& position) {
  std::string_view name = NextWord(line, position);
  if (name.empty()) Fail(position, MessageKind::kExpectedTopicDefinition);
  HeaderNamePlace place{.Position = WordStart(position, name),
                        .Length = static_cast<std::int16_t>(name.size())};
  std::uint16_t value = NumberName(name, line, position, place);
  namePlaces_.push_back(place);
  return TopicHeaderEntry{std::string(name), value};
}

// An explicit number wins over the table of standard names.
std::uint16_t TopicHeaderParser::NumberName(std::string_view name, std::string_view line,
                                            std::int16_t& position, HeaderNamePlace& place) {
  if (PeekWord(line, position) == "=") {
    NextWord(line, position);
    std::string_view digits = NextWord(line, position);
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
