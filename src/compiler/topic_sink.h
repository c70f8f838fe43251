// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMPILER_TOPIC_SINK_H_
#define KOLT_COMPILER_TOPIC_SINK_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "helpformat/compiled_topic.h"
#include "helpformat/cross_ref_handler.h"
#include "source/topic_header.h"
#include "stream/object_stream.h"

namespace kolt {

// Where the compiler's loop puts each topic once it is read: the help file
// when compiling, or a sink that writes nothing for a tool that only wants
// the names and numbers the loop gives them. Calls for one topic:
// TopicStarted, HeaderRead, for each of its names DefineTopicName (last name
// written first), StoreTopic, TopicEnded. A loop that goes on after errors
// also tells where it went past one: TextFailed or NameFailed, each after
// the error's message.
class TopicSink {
 public:
  virtual ~TopicSink() = default;

  // Where cross-reference values, placeholders and their patches are written.
  virtual ObjectStream& TargetStream() = 0;
  // Enters the name's context number for the topic about to be stored.
  virtual void DefineTopicName(std::string_view name, std::uint16_t contextNumber) = 0;
  // Writes the topic, each cross-reference value through `values` (the
  // compiler, which enters every target in its reference table then): a
  // sink that writes nothing stores the topic into a discarding stream all
  // the same.
  virtual void StoreTopic(const CompiledTopic& topic, CrossRefHandler& values) = 0;

  // The loop is about to read the next topic's header line.
  virtual void TopicStarted() {}
  // The header line, read before the source ended: its names, none when the
  // line is no header or when the header failed (`failed`; the loop then
  // reads the topic's text without names).
  virtual void HeaderRead(std::string_view line, const std::optional<TopicHeaderChain>& chain,
                          bool failed) {
    static_cast<void>(line);
    static_cast<void>(chain);
    static_cast<void>(failed);
  }
  // The topic's text failed; the loop goes on at the next header line, and
  // defines and stores the topic with what it read before the failure.
  virtual void TextFailed() {}
  // Defining the name at `chainIndex` of the header's chain failed; the loop
  // goes on with the next name.
  virtual void NameFailed(std::size_t chainIndex) { static_cast<void>(chainIndex); }
  // The topic is stored and the empty lines after it are read.
  virtual void TopicEnded() {}
};

}  // namespace kolt

#endif  // KOLT_COMPILER_TOPIC_SINK_H_
