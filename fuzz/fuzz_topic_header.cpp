// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The header parser on arbitrary lines, one parser for all the lines of an
// input so that the automatic numbering runs on from one header to the next.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/short_string.h"
#include "fuzz_check.h"
#include "message_log.h"
#include "report/messages.h"
#include "source/topic_header.h"

namespace kolt::fuzzing {
namespace {

bool IsHeaderError(MessageKind kind) {
  return kind == MessageKind::kTopicExpected || kind == MessageKind::kExpectedTopicDefinition ||
         kind == MessageKind::kExpectedNumeric;
}

void RequireSoundChain(const TopicHeaderChain& chain, std::string_view line) {
  Require(!chain.empty(), "a header names at least one topic");
  for (const TopicHeaderEntry& entry : chain) {
    Require(!entry.Name.empty(), "a topic name is never empty");
    Require(line.find(entry.Name) != std::string_view::npos, "a name is taken from its line");
  }
}

// Parses line after line until one fails; returns false then.
bool ParseLines(std::string_view input, TopicHeaderParser& parser) {
  while (!input.empty()) {
    std::size_t end = input.find('\n');
    // Lines reach the parser as short strings; the line reader cuts longer ones.
    ShortString line(input.substr(0, end));
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    try {
      if (auto chain = parser.ParseTopicHeader(line)) RequireSoundChain(*chain, line);
    } catch (const FatalExit& exit) {
      Require(exit.ExitCode == 1, "a header error ends with exit code 1");
      return false;
    }
  }
  return true;
}

void FuzzHeaders(std::string_view input) {
  MessageLog log;
  Messages messages(log);
  TopicHeaderParser parser(messages);
  bool parsed = ParseLines(input, parser);
  Require(log.Writes().size() == (parsed ? 0u : 1u), "only a failed header prints, and once");
  if (!parsed) Require(IsHeaderError(log.Kinds().front()), "the message is a header error");
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolt::fuzzing::FuzzHeaders(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
