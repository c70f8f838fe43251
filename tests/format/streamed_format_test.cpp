// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-format's layout of a source file read a window of whole topics at a
// time: for windows of any size it must give what the layout of the whole
// source in memory gives (bytes, refusals, what it says of kept paragraphs),
// and in one window the diff must be the diff of the whole.

#include "format/streamed_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/memory_compile.h"
#include "format/source_format.h"
#include "platform/console.h"
#include "platform/faulty_file_system.h"
#include "platform/memory_file_system.h"
#include "support/temp_dir.h"
#include "tool/unified_diff.h"

namespace kolt {
namespace {

// Every window given, joined, and the diff written as they come.
class Collected final : public LayoutWindows {
 public:
  explicit Collected(bool needsSource = true)
      : needsSource_(needsSource), diff_("s.txt", diffText_) {}
  bool NeedsSource() const override { return needsSource_; }
  void Start(const StreamedLayout& layout) override {
    ++Starts;
    Started = layout;
  }
  void Window(std::string_view piece, std::string_view laidOut) override {
    Before += piece;
    After += laidOut;
    ++Windows;
    Log += "[" + std::string(piece) + "]";
    diff_.Add(piece, laidOut);
  }
  std::string Diff() {
    diff_.Finish();
    return diffText_.text();
  }

  int Starts = 0;
  int Windows = 0;
  std::string Log;
  StreamedLayout Started;
  std::string Before;
  std::string After;

 private:
  bool needsSource_;
  CapturingConsole diffText_;
  UnifiedDiffWriter diff_;
};

struct Source {
  const char* Name;
  std::string Bytes;
};

std::vector<Source> Sources() {
  return {
      {"topics of short lines, CR LF",
       ".topic   A ,B\r\nThe\r\nquick\r\nbrown fox.\r\n\r\n; note   \r\n.topic C\r\n"
       ".topic  D\r\nOne\r\ntwo.\r\n  kept\r\n  as is\r\n.topic E = 40\r\nLast\r\nwords.\r\n"},
      {"line feeds only, a comment between two headers",
       ".topic A\nfirst\nline\n.topic  B\n; between   \n.topic C\nthird\ntopic\n"},
      {"a byte-order mark and no line end at the end",
       "\xEF\xBB\xBF.topic A\r\nsome\r\ntext\r\n.topic B\r\nmore\r\ntext"},
      {"a fill that would move a warning, left as it is while headers are tidied",
       ".topic  A\r\nsee\r\n{Missing}\r\n.topic  B\r\nfine\r\ntext\r\n"},
      {"not UTF-8 in a later topic", ".topic A\r\nfine\r\n.topic B\r\ncaf\xE9\r\n"},
      {"a source kolt refuses in a later topic", ".topic A\r\nfine\r\n.topix B\r\n"},
      {"formatted already", ".topic A\r\nOne line.\r\n.topic B\r\nAnother.\r\n"},
      {"empty", ""},
      {"the project's guide", testing::ReadFileBytes(KOLT_SOURCE_ROOT "/examples/kolt-guide.txt")},
      {"the inkpad example", testing::ReadFileBytes(KOLT_SOURCE_ROOT "/examples/inkpad.txt")},
  };
}

TEST(StreamedFormatTest, WindowsOfAnySizeGiveWhatTheWholeSourceGives) {
  for (const Source& source : Sources()) {
    for (std::size_t window : {std::size_t{1}, std::size_t{16}, std::size_t{200}, std::size_t{4096},
                               kFormatWindowSize}) {
      for (std::size_t width : {std::size_t{78}, std::size_t{12}}) {
        SCOPED_TRACE(std::string(source.Name) + ", windows of " + std::to_string(window) +
                     ", width " + std::to_string(width));
        MemoryFileSystem files;
        files.Put("s.txt", source.Bytes);
        Collected collected;
        Result<StreamedLayout> streamed =
            FormatSourceFile(files, "s.txt", width, collected, window);
        Result<FormattedSource> whole = FormatSource(source.Bytes, width);
        EXPECT_EQ(files.ListDirectory("."), std::vector<std::string>{"s.txt"});
        ASSERT_EQ(bool(streamed), bool(whole));
        if (!whole) {
          EXPECT_EQ(streamed.Error().Message, whole.Error().Message);
          EXPECT_EQ(collected.Starts, 0);
          EXPECT_EQ(collected.Windows, 0);
          continue;
        }
        EXPECT_EQ(collected.Starts, 1);
        EXPECT_EQ(collected.Before, source.Bytes);
        EXPECT_EQ(collected.After, whole.Value().Bytes);
        EXPECT_EQ(streamed.Value().Changed, whole.Value().Bytes != source.Bytes);
        EXPECT_EQ(streamed.Value().ParagraphsKept, whole.Value().ParagraphsKept);
        EXPECT_EQ(collected.Started.Changed, streamed.Value().Changed);
        // In one window, the diff of the whole; in more, a diff that GNU patch
        // applies (the diff's own test), its hunks found window by window.
        if (collected.Windows == 1) {
          EXPECT_EQ(collected.Diff(), UnifiedDiff("s.txt", source.Bytes, whole.Value().Bytes));
        }
        // Without the source beside it, the layout as it was proved.
        Collected layoutOnly(false);
        ASSERT_TRUE(FormatSourceFile(files, "s.txt", width, layoutOnly, window));
        EXPECT_EQ(layoutOnly.After, whole.Value().Bytes);
        EXPECT_EQ(layoutOnly.Before, "");
      }
    }
  }
}

// A window ends before a topic's header, never inside a chain of header
// lines; a window too small for a topic grows (here to the end).
TEST(StreamedFormatTest, WindowsEndBeforeATopicsHeader) {
  MemoryFileSystem files;
  files.Put("s.txt", ".topic A\r\none\r\n.topic B\r\n.topic C\r\ntwo\r\nthree\r\n.topic D\r\n");
  Collected collected;
  ASSERT_TRUE(FormatSourceFile(files, "s.txt", 78, collected, 1));
  EXPECT_EQ(collected.Log,
            "[.topic A\r\none\r\n][.topic B\r\n.topic C\r\ntwo\r\nthree\r\n.topic D\r\n]");
}

// Where no file can be made beside the source, it is laid out whole in
// memory; a file call that fails anywhere gives a failure or a layout that
// compiles as the source does (a proof that a failed read spoiled keeps
// less of the layout), and leaves the source and no file of the proof.
TEST(StreamedFormatTest, AFailingFileCallGivesTheLayoutOrAFailureAndLeavesNothing) {
  const std::string source =
      ".topic  A\r\nThe\r\nquick\r\nfox.\r\n.topic  B\r\nSlow\r\ndog.\r\n.topic C\r\nEnd.\r\n";
  const std::string expected = FormatSource(source, 78).Value().Bytes;
  for (FileOperation operation :
       {FileOperation::kOpen, FileOperation::kCreate, FileOperation::kRead, FileOperation::kWrite,
        FileOperation::kSeek, FileOperation::kClose}) {
    for (int call = 1; call <= 40; ++call) {
      SCOPED_TRACE("call " + std::to_string(call) + " of operation " +
                   std::to_string(static_cast<int>(operation)));
      MemoryFileSystem memory;
      memory.Put("s.txt", source);
      FaultyFileSystem files(memory);
      files.Inject({operation, call, FaultKind::kRefused, EIO, false});
      Collected collected(false);
      Result<StreamedLayout> streamed = FormatSourceFile(files, "s.txt", 78, collected, 16);
      EXPECT_EQ(memory.ListDirectory("."), std::vector<std::string>{"s.txt"});
      EXPECT_EQ(memory.Contents("s.txt"), source);
      if (streamed) {
        EXPECT_EQ(CompileInMemory(collected.After, "S.HLP"), CompileInMemory(source, "S.HLP"));
      } else {
        EXPECT_FALSE(streamed.Error().Message.empty());
      }
    }
  }
  // No file beside the source: laid out in memory all the same.
  MemoryFileSystem memory;
  memory.Put("s.txt", source);
  FaultyFileSystem files(memory);
  files.Inject({FileOperation::kCreate, 1, FaultKind::kRefused, EACCES, true});
  Collected collected(false);
  ASSERT_TRUE(FormatSourceFile(files, "s.txt", 78, collected, 16));
  EXPECT_EQ(collected.After, expected);
}

}  // namespace
}  // namespace kolt
