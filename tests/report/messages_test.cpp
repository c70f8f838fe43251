// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "report/messages.h"

#include <gtest/gtest.h>

#include <string>

namespace kolt {
namespace {

struct ComposeCase {
  std::string_view prefix;
  std::string_view location;
  std::int16_t lineCount;
  std::string text;
  std::string expected;
};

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
    EXPECT_EQ(ComposeMessage(c.prefix, c.location, c.lineCount, c.text), c.expected)
        << c.prefix << " " << c.location << " " << c.lineCount;
  }
}

class MessagesTest : public ::testing::Test {
 protected:
  CapturingConsole console_;
  Messages messages_{console_};
};

TEST_F(MessagesTest, ReportErrorPrintsOnceAndEndsWithExitCode1) {
  try {
    messages_.ReportError("Expected numeric");
    FAIL() << "ReportError returned";
  } catch (const FatalExit& exit) {
    EXPECT_EQ(exit.exitCode, 1);
  }
  EXPECT_EQ(console_.text(), "Error:  Expected numeric");
  EXPECT_EQ(messages_.ExitCode(), 1);
}

TEST_F(MessagesTest, ReportWarningPrintsAndReturnsWithoutChangingTheExitCode) {
  messages_.ReportWarning("Topic referenced but not defined: \"A\"");
  EXPECT_EQ(console_.text(), "Warning:  Topic referenced but not defined: \"A\"");
  EXPECT_EQ(messages_.ExitCode(), 0);
}

TEST_F(MessagesTest, MessagesShowTheLocationAndTheCountAtTheMomentOfPrinting) {
  std::int16_t count = 0;
  messages_.SetLineCountSource(&count);
  messages_.SetLocation("OUT.HLP");
  messages_.ReportWarning("a");
  count = 7;
  messages_.ReportWarning("b");
  messages_.ClearLocation();
  messages_.ReportWarning("c");
  EXPECT_EQ(console_.text(), "Warning: OUT.HLP aWarning: OUT.HLP(7): b\r\nWarning: (7): c\r\n");
}

}  // namespace
}  // namespace kolt
