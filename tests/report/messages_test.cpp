// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "report/messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolt {
namespace {

// Checks how messages are worded, delivered and turned into an exit code. The tests climb from
// ComposeMessage, which builds the text, through Messages, which adds the current location and
// line count, to the handlers that receive the finished record. Output is captured in a
// CapturingConsole or a RecordingHandler and compared exactly, line ends included. Messages keeps
// state between reports: the location, a pointer to the line count and the exit code, so the order
// of calls within a test matters.
struct ComposeCase {
  std::string_view Prefix;
  std::string_view Location;
  std::int16_t LineCount;
  std::string Text;
  std::string Expected;
};

// A count above zero selects the long form, with the count in parentheses and a CR LF at the end;
// zero or less selects the short form, which has neither. An empty location still leaves its blank
// behind in the short form, hence the two blanks in "Error:  x", while the long form closes up to
// "Error: (3): x".
TEST(ComposeMessageTest, LongFormWithALineCountShortFormWithout) {
  const ComposeCase cases[] = {
      {"Error", "", 0, "File not found: \"README.TXT\"", "Error:  File not found: \"README.TXT\""},
      {"Error", "OUT.HLP", 0, "TOPIC expected", "Error: OUT.HLP TOPIC expected"},
      {"Error", "OUT.HLP", 12, "TOPIC expected", "Error: OUT.HLP(12): TOPIC expected\r\n"},
      {"Warning", "OUT.HLP", 1, "x", "Warning: OUT.HLP(1): x\r\n"},
      {"Warning", "OUT.HLP", 32767, "x", "Warning: OUT.HLP(32767): x\r\n"},
      // A count that has wrapped past 32767 is negative: the short form.
      {"Error", "OUT.HLP", -32768, "x", "Error: OUT.HLP x"},
      {"Error", "", -1, "x", "Error:  x"},
      {"Error", "", 3, "x", "Error: (3): x\r\n"},
      // Texts are short strings: a longer one keeps its first 255 bytes.
      {"Error", "", 0, std::string(300, 't'), "Error:  " + std::string(255, 't')},
  };
  for (const ComposeCase& c : cases) {
    EXPECT_EQ(ComposeMessage(c.Prefix, c.Location, c.LineCount, c.Text), c.Expected)
        << c.Prefix << " " << c.Location << " " << c.LineCount;
  }
}

class MessagesTest : public ::testing::Test {
 protected:
  // Must stay declared before messages_, which is built on a reference to it: members are
  // constructed in order of declaration and destroyed in reverse. gtest makes a new fixture for
  // each test, so text and exit code start afresh.
  CapturingConsole console_;
  Messages messages_{console_};
};

TEST_F(MessagesTest, ReportErrorPrintsOnceAndEndsWithExitCode1) {
  try {
    // Reporting an error leaves by throwing FatalExit, so the line after it is reached only if
    // that contract is broken.
    messages_.ReportError(MessageKind::kExpectedNumeric);
    FAIL() << "ReportError returned";
  } catch (const FatalExit& exit) {
    EXPECT_EQ(exit.ExitCode, 1);
  }
  // Comparing the whole text also proves that the message was printed once, not again while the
  // exception travelled.
  EXPECT_EQ(console_.text(), "Error:  Expected numeric");
  EXPECT_EQ(messages_.ExitCode(), 1);
}

TEST_F(MessagesTest, ReportWarningPrintsAndReturnsWithoutChangingTheExitCode) {
  messages_.ReportWarning(MessageKind::kUndefinedReference, "A");
  EXPECT_EQ(console_.text(), "Warning:  Topic referenced but not defined: \"A\"");
  EXPECT_EQ(messages_.ExitCode(), 0);
}

TEST_F(MessagesTest, MessagesShowTheLocationAndTheCountAtTheMomentOfPrinting) {
  std::int16_t count = 0;
  // Hands over the address, not the value: the later assignment of 7 shows up in the next message
  // without another call. The variable therefore has to outlive the reports that read it.
  messages_.SetLineCountSource(&count);
  messages_.SetLocation("OUT.HLP");
  // The count is still 0, so this takes the short form without a line end, and the second message
  // follows directly on the same line of the expected text.
  messages_.ReportWarning(MessageKind::kUndefinedReference, "a");
  count = 7;
  messages_.ReportWarning(MessageKind::kUndefinedReference, "b");
  // Clears the name only; the count source stays set, which is why the last message still shows
  // (7).
  messages_.ClearLocation();
  messages_.ReportWarning(MessageKind::kUndefinedReference, "c");
  EXPECT_EQ(console_.text(),
            "Warning: OUT.HLP Topic referenced but not defined: \"a\""
            "Warning: OUT.HLP(7): Topic referenced but not defined: \"b\"\r\n"
            "Warning: (7): Topic referenced but not defined: \"c\"\r\n");
}

// Every kind the compiler can print, as the console shows it: the record's
// help file and line count in kolt's frame around the kind's text.
struct KindCase {
  MessageSeverity Severity;
  MessageKind Kind;
  std::string_view Argument;
  std::string_view Expected;
};

TEST(ConsoleMessageHandlerTest, RendersEveryKindExactly) {
  const KindCase cases[] = {
      {MessageSeverity::kError, MessageKind::kFileNotFound, "README.TXT",
       "Error: OUT.HLP(3): File not found: \"README.TXT\"\r\n"},
      {MessageSeverity::kError, MessageKind::kHelpFileWouldOverwrite, "A.TXT",
       "Error: OUT.HLP(3): Help file would overwrite the source: A.TXT\r\n"},
      {MessageSeverity::kError, MessageKind::kCouldNotFind, "A.TXT",
       "Error: OUT.HLP(3): Could not find A.TXT\r\n"},
      {MessageSeverity::kError, MessageKind::kCouldNotCreate, "A.HLP",
       "Error: OUT.HLP(3): Could not create A.HLP\r\n"},
      {MessageSeverity::kError, MessageKind::kFileAccessError, "A.HLP",
       "Error: OUT.HLP(3): Error encountered in file A.HLP\r\n"},
      {MessageSeverity::kError, MessageKind::kDiskFull, "A.HLP",
       "Error: OUT.HLP(3): Disk full encountered writting file A.HLP\r\n"},
      {MessageSeverity::kError, MessageKind::kExistingHelpFileUnreadable,
       "Damaged help file: the index position lies outside the file.",
       "Error: OUT.HLP(3): Damaged help file: the index position lies outside the file.\r\n"},
      {MessageSeverity::kError, MessageKind::kTopicExpected, "",
       "Error: OUT.HLP(3): TOPIC expected\r\n"},
      {MessageSeverity::kError, MessageKind::kExpectedTopicDefinition, "",
       "Error: OUT.HLP(3): Expected topic definition\r\n"},
      {MessageSeverity::kError, MessageKind::kExpectedNumeric, "",
       "Error: OUT.HLP(3): Expected numeric\r\n"},
      {MessageSeverity::kError, MessageKind::kTopicTooLarge, "",
       "Error: OUT.HLP(3): Topic too large.\r\n"},
      {MessageSeverity::kError, MessageKind::kUnterminatedReference, "",
       "Error: OUT.HLP(3): Unterminated topic reference: closing '}' is missing.\r\n"},
      {MessageSeverity::kError, MessageKind::kRedefinition, "Index",
       "Error: OUT.HLP(3): Redefinition of Index\r\n"},
      {MessageSeverity::kError, MessageKind::kTooManyTopics, "",
       "Error: OUT.HLP(3): Too many topics.\r\n"},
      {MessageSeverity::kWarning, MessageKind::kUndefinedReference, "Gone",
       "Warning: OUT.HLP(3): Topic referenced but not defined: \"Gone\"\r\n"},
      {MessageSeverity::kError, MessageKind::kInternalError, "",
       "Error: OUT.HLP(3): Internal error.\r\n"},
      // Out of memory is a line of its own, without location or count.
      {MessageSeverity::kError, MessageKind::kOutOfMemory, "", "Error: Out of memory.\r\n"},
  };
  for (const KindCase& c : cases) {
    // A new console for each row keeps the compared text down to one message.
    CapturingConsole console;
    ConsoleMessageHandler handler(console);
    // Location and count are the same for all rows, so the row for kOutOfMemory shows that its
    // text leaves out both even when the record carries them.
    handler.Deliver(MessageRecord{.Severity = c.Severity,
                                  .Kind = c.Kind,
                                  .Argument = c.Argument,
                                  .HelpFile = "OUT.HLP",
                                  .LineCount = 3});
    // The number of the kind tells which row failed.
    EXPECT_EQ(console.text(), c.Expected) << static_cast<int>(c.Kind);
  }
}

// A handler of its own sees each message as it was reported.
class RecordingHandler : public MessageHandler {
 public:
  // Appends one entry to each list, so the same index in all five describes one message. The texts
  // are copied into strings of their own and do not depend on the record after the call.
  void Deliver(const MessageRecord& record) override {
    Kinds.push_back(record.Kind);
    Arguments.emplace_back(record.Argument);
    HelpFiles.emplace_back(record.HelpFile);
    LineCounts.push_back(record.LineCount);
    Severities.push_back(record.Severity);
  }
  std::vector<MessageKind> Kinds;
  std::vector<std::string> Arguments;
  std::vector<std::string> HelpFiles;
  std::vector<std::int16_t> LineCounts;
  std::vector<MessageSeverity> Severities;
};

TEST(MessagesRecordTest, DeliversKindArgumentLocationAndTheCountOfTheMoment) {
  RecordingHandler handler;
  Messages messages(handler);
  std::int16_t count = 4;
  messages.SetLineCountSource(&count);
  messages.ReportWarning(MessageKind::kUndefinedReference, "X");
  messages.SetLocation("OUT.HLP");
  count = 9;
  // The explicit count 2 replaces the 9 from the source for this message alone: the next error is
  // delivered with 9 again.
  EXPECT_THROW(messages.ReportErrorAt(2, MessageKind::kDiskFull, "OUT.HLP"), FatalExit);
  // A caught FatalExit does not shut the object down; a further error is delivered and throws as
  // well.
  EXPECT_THROW(messages.ReportError(MessageKind::kTopicExpected), FatalExit);
  EXPECT_EQ(handler.Kinds,
            (std::vector<MessageKind>{MessageKind::kUndefinedReference, MessageKind::kDiskFull,
                                      MessageKind::kTopicExpected}));
  EXPECT_EQ(handler.Arguments, (std::vector<std::string>{"X", "OUT.HLP", ""}));
  // The first entry is empty because the warning was reported before SetLocation.
  EXPECT_EQ(handler.HelpFiles, (std::vector<std::string>{"", "OUT.HLP", "OUT.HLP"}));
  EXPECT_EQ(handler.LineCounts, (std::vector<std::int16_t>{4, 2, 9}));
  EXPECT_EQ(handler.Severities,
            (std::vector<MessageSeverity>{MessageSeverity::kWarning, MessageSeverity::kError,
                                          MessageSeverity::kError}));
  EXPECT_EQ(messages.ExitCode(), 1);
}

}  // namespace
}  // namespace kolt
