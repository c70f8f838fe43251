// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "compiler/reference_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_file_system.h"

namespace kolt {
namespace {

class ReferenceTableTest : public ::testing::Test {
 protected:
  void SetUp() override { stream_.Initialise("out.bin", ModeCreate, 1024); }

  std::string Written() {
    stream_.Close();
    return disk_.Contents("out.bin").value_or("");
  }

  MemoryFileSystem disk_;
  ObjectStream stream_{disk_};
  CapturingConsole console_;
  Messages messages_{console_};
  ReferenceTable table_;
};

TEST(CompareReferenceNamesTest, FoldsOnlyAsciiLetters) {
  struct Case {
    std::string A, B;
    int Expected;
  };
  const std::vector<Case> cases = {
      {"Intro", "INTRO", 0},
      {"alpha", "Beta", -1},
      {"Zeta9", "_x", -1},           // "_" is 0x5F, above "Z"
      {"ContextIndex", "Help", -1},  // C before H, whatever the case
      {"Abc", "ab", 1},              // the shorter prefix is smaller
      {"\xC4rger", "\xE4rger", -1},  // bytes above 127 keep their value
      {"", "A", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareReferenceNames(c.A, c.B), c.Expected) << c.A << " / " << c.B;
    EXPECT_EQ(CompareReferenceNames(c.B, c.A), -c.Expected) << c.B << " / " << c.A;
  }
}

TEST_F(ReferenceTableTest, ForwardReferencesArePatchedAndTheStreamReturns) {
  stream_.Write("ab", 2);
  table_.RecordReference("Index", stream_);
  stream_.Write("c", 1);
  table_.RecordReference("index", stream_);
  table_.RecordReference("INDEX", stream_);
  std::int32_t before = stream_.Position();
  table_.ResolveReference("Index", 0x1234, stream_, messages_);
  EXPECT_EQ(stream_.Position(), before);
  stream_.Write("z", 1);
  EXPECT_EQ(Written(), std::string("ab\x34\x12"
                                   "c\x34\x12\x34\x12z"));
  EXPECT_EQ(console_.text(), "");
}

TEST_F(ReferenceTableTest, ReferenceToADefinedNameWritesItsNumberAtOnce) {
  table_.ResolveReference("Intro", 3, stream_, messages_);
  table_.RecordReference("intro", stream_);
  EXPECT_TRUE(table_.FindOrAddReference("INTRO").PatchSites.empty());
  EXPECT_EQ(Written(), std::string("\x03\x00", 2));
}

TEST_F(ReferenceTableTest, UndefinedNamesKeepThePlaceholderAndWarnInTableOrder) {
  for (const char* name : {"beta", "Alpha", "_x", "Zeta9", "alpha", ""}) {
    table_.RecordReference(name, stream_);
  }
  table_.WarnUndefinedReferences(messages_);
  EXPECT_EQ(console_.text(),
            "Warning:  Topic referenced but not defined: \"\""
            "Warning:  Topic referenced but not defined: \"Alpha\""
            "Warning:  Topic referenced but not defined: \"beta\""
            "Warning:  Topic referenced but not defined: \"Zeta9\""
            "Warning:  Topic referenced but not defined: \"_x\"");
  EXPECT_EQ(Written(), std::string(12, '\xFF'));
}

TEST_F(ReferenceTableTest, RedefinitionShowsTheNameAsFirstWritten) {
  table_.RecordReference("intro", stream_);
  table_.ResolveReference("Intro", 3, stream_, messages_);
  EXPECT_THROW(table_.ResolveReference("INTRO", 4, stream_, messages_), FatalExit);
  EXPECT_EQ(console_.text(), "Error:  Redefinition of intro");
  EXPECT_EQ(messages_.ExitCode(), 1);
}

TEST_F(ReferenceTableTest, DefiningANewNameWritesOutWhatTheStreamHolds) {
  stream_.Write("held", 4);
  EXPECT_EQ(disk_.Contents("out.bin").value_or(""), "");
  table_.ResolveReference("Fresh", 9, stream_, messages_);
  EXPECT_EQ(disk_.Contents("out.bin").value_or(""), "held");
}

}  // namespace
}  // namespace kolt
