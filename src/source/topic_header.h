// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SOURCE_TOPIC_HEADER_H_
#define KOLT_SOURCE_TOPIC_HEADER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/short_string.h"
#include "report/messages.h"
#include "source/predefined_contexts.h"

namespace kolt {

// One name of a topic header with the context number it was given.
struct TopicHeaderEntry {
  std::string Name;  // as written, letter case kept; never empty
  std::uint16_t Value = 0;

  friend bool operator==(const TopicHeaderEntry&, const TopicHeaderEntry&) = default;
};

// The names of one header line in chain order: element 0 is the head, the
// LAST name written. Numbers were given in the order of the line.
using TopicHeaderChain = std::vector<TopicHeaderEntry>;

// How a name got its context number.
enum class NameNumbering {
  kExplicit,    // "= n" after it
  kPredefined,  // a standard command name
  kCounted,     // the running counter
};

// Where one name of a header line stands: 1-based positions in the line.
struct HeaderNamePlace {
  std::int16_t Position = 0;
  std::int16_t Length = 0;
  NameNumbering How = NameNumbering::kCounted;
  std::int16_t NumberPosition = 0;  // the digits after "="; 0 when not explicit
  std::int16_t NumberLength = 0;
};

// Parses header lines (". TOPIC name [= number] {, name [= number]}") and
// numbers their names. The automatic numbering runs on from one topic to the
// next, so one parser serves a whole source.
class TopicHeaderParser {
 public:
  explicit TopicHeaderParser(Messages& messages) : messages_(messages) {}

  // None when the first word is not ".": the line is no header, which is no
  // error. Positions are 1-based and move past what is parsed.
  std::optional<TopicHeaderChain> ParseTopicHeader(std::string_view line);
  // The same into `chain`, whose entries' memory is reused from one header
  // to the next. After an error the chain holds nothing of use.
  void ParseTopicHeader(std::string_view line, std::optional<TopicHeaderChain>& chain);
  void ParseTopicNameList(std::string_view line, std::int16_t& position, TopicHeaderChain& chain);
  void ParseTopicName(std::string_view line, std::int16_t& position, TopicHeaderEntry& entry);

  // The last number given: set by an explicit number, raised for every name
  // that has neither an explicit nor a predefined number. Starts at 2.
  std::uint16_t ContextCounter() const { return contextCounter_; }
  // For a reader that starts in the middle of a source: the counter as the
  // names before that place left it.
  void SetContextCounter(std::uint16_t counter) { contextCounter_ = counter; }

  // The places of the names parsed since the last ParseTopicHeader began, in
  // the order of the line, for tools that point into the source.
  const std::vector<HeaderNamePlace>& NamePlaces() const { return namePlaces_; }
  // After an error: the 1-based position of the word it is about, or one past
  // the end of the line when a word is missing.
  std::int16_t FailurePosition() const { return failurePosition_; }

 private:
  std::uint16_t NumberName(std::string_view name, std::string_view line, std::int16_t& position,
                           HeaderNamePlace& place);
  [[noreturn]] void Fail(std::int16_t position, MessageKind kind);

  Messages& messages_;
  std::vector<HeaderNamePlace> namePlaces_;
  std::int16_t failurePosition_ = 0;
  std::uint16_t contextCounter_ = 2;
};

// The next word of the line from the 1-based position on, past blanks and
// bytes 8 (not TABs): a run of letters, digits and "_", or any other single
// character. Empty at the end of the line, where the position stays.
// The word is a view into the line.
std::string_view NextWord(std::string_view line, std::int16_t& position);

}  // namespace kolt

#endif  // KOLT_SOURCE_TOPIC_HEADER_H_
