// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMPILER_TOPIC_SINK_H_
#define KOLT_COMPILER_TOPIC_SINK_H_

#include <cstdint>
#include <string_view>

#include "helpformat/compiled_topic.h"
#include "stream/object_stream.h"

namespace kolt {

// Where the compiler's loop puts each topic once it is read: the help file
// when compiling, or a sink that writes nothing for a tool that only wants
// the names and numbers the loop gives them. Calls for one topic: for each
// of its names DefineTopicName (last name written first), then StoreTopic.
class TopicSink {
 public:
  virtual ~TopicSink() = default;

  // Where cross-reference values, placeholders and their patches are written.
  virtual ObjectStream& TargetStream() = 0;
  // Enters the name's context number for the topic about to be stored.
  virtual void DefineTopicName(std::string_view name, std::uint16_t contextNumber) = 0;
  // Writes the topic; its cross-reference values go through CrossRefHook.
  virtual void StoreTopic(const CompiledTopic& topic) = 0;
};

}  // namespace kolt

#endif  // KOLT_COMPILER_TOPIC_SINK_H_
