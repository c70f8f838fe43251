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

// The table folds eight bytes at a time: every byte value, at every place of
// names as long as a word and longer, is one name with another exactly when
// the two are equal once "a" to "z" are capitals, and the table finds the
// entry of the first by the second.
TEST_F(ReferenceTableTest, NamesAreOneInAnyCaseOfAsciiLettersAtEveryPlace) {
  for (std::size_t length : {1u, 7u, 8u, 9u, 16u, 17u}) {
    for (std::size_t place = 0; place < length; ++place) {
      ReferenceTable table;
      for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        std::string first(length, 'q');
        first[place] = byte;
        for (char other : {static_cast<char>(value ^ 0x20), UpperAscii(byte)}) {
          std::string second = first;
          second[place] = other;
          const bool one = UpperAscii(byte) == UpperAscii(other);
          SCOPED_TRACE(::testing::Message() << "length " << length << ", byte " << value << " at "
                                            << place << " against " << int(other));
          EXPECT_EQ(FoldedEqual(first, second), one);
          EXPECT_EQ(CompareReferenceNames(first, second) == 0, one);
          const ReferenceEntry* entry = &table.FindOrAddReference(first);
          EXPECT_EQ(&table.FindOrAddReference(second) == entry, one);
        }
      }
      // One name for each byte value but the 26 lower-case letters.
      EXPECT_EQ(table.Entries().size(), 230u);
    }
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
  EXPECT_FALSE(table_.FindOrAddReference("INTRO").HasPatchSites());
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
