// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The compiler's loop under each recovery: what its sink is told, and which
// messages come, for a source with an error in a header, in a topic's text
// and in a name's definition.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/discarding_stream.h"
#include "compiler/topic_compiler.h"
#include "platform/memory_file_system.h"
#include "report/message_record.h"
#include "report/messages.h"
#include "source/line_ends.h"
#include "stream/object_stream.h"

namespace kolt {
namespace {

// Writes down every call of the loop and every message, in order.
class LoggingSink : public TopicSink, public MessageHandler {
 public:
  ObjectStream& TargetStream() override { return discarded_; }
  void DefineTopicName(std::string_view name, std::uint16_t contextNumber) override {
    Log.push_back("define " + std::string(name) + "=" + std::to_string(contextNumber));
  }
  void StoreTopic(const CompiledTopic& topic, CrossRefHandler& values) override {
    topic.Store(discarded_, &values);
    Log.push_back("store " + std::to_string(topic.Paragraphs().size()) + " paragraphs");
  }
  void TopicStarted() override { Log.push_back("topic"); }
  void HeaderRead(std::string_view line, const std::optional<TopicHeaderChain>& chain,
                  bool failed) override {
    Log.push_back("header " + std::string(line) + (failed ? " failed" : "") +
                  (chain ? " names " + std::to_string(chain->size()) : ""));
  }
  void TextFailed() override { Log.push_back("text failed"); }
  void NameFailed(std::size_t chainIndex) override {
    Log.push_back("name " + std::to_string(chainIndex) + " failed");
  }
  void TopicEnded() override { Log.push_back("end"); }
  void Deliver(const MessageRecord& record) override {
    Log.push_back("message " + MessageText(record) + " at " + std::to_string(record.LineCount));
  }

  std::vector<std::string> Log;

 private:
  DiscardingStream discarded_;
};

std::vector<std::string> Compile(std::string_view source, ErrorRecovery recovery) {
  MemoryFileSystem files;
  files.Put("S.TXT", source);
  ObjectStream stream(files);
  stream.Initialise("S.TXT", ModeOpenRead, 512);
  LineEnds lineEnds = ExamineSource(stream, files);
  LoggingSink sink;
  Messages messages(sink);
  TopicCompiler compiler(stream, lineEnds, messages, recovery);
  try {
    compiler.CompileTopics(sink);
  } catch (const FatalExit&) {
    sink.Log.push_back("ended");
  }
  return sink.Log;
}

constexpr std::string_view kSource =
    ".topic A = x\r\n"       // 1: no number: the topic has no names
    "Text of {B}.\r\n"       // 2
    ".topic B, C\r\n"        // 3
    "An {unclosed mark\r\n"  // 4: the rest of the topic is passed over
    "more\r\n"               // 5
    ".topic D, b, E\r\n"     // 6: B again: the name is passed over, its number counted
    "Last.\r\n";             // 7

TEST(TopicCompilerRecoveryTest, StoppingEndsAtTheFirstError) {
  EXPECT_EQ(Compile(kSource, ErrorRecovery::kStopAtFirstError),
            (std::vector<std::string>{"topic", "message Expected numeric at 1", "ended"}));
}

TEST(TopicCompilerRecoveryTest, ResumingTellsEachErrorAndGoesOnWhereKoltWouldRead) {
  EXPECT_EQ(Compile(kSource, ErrorRecovery::kResumeAtNextHeader),
            (std::vector<std::string>{
                "topic",
                "message Expected numeric at 1",
                "header .topic A = x failed",
                "store 1 paragraphs",
                "end",
                "topic",
                "header .topic B, C names 2",
                "message Unterminated topic reference: closing '}' is missing. at 4",
                "text failed",
                "define C=4",
                "define B=3",
                "store 0 paragraphs",
                "end",
                "topic",
                "header .topic D, b, E names 3",
                "define E=7",
                "message Redefinition of B at 6",
                "name 1 failed",
                "define D=5",
                "store 1 paragraphs",
                "end",
            }));
}

}  // namespace
}  // namespace kolt
