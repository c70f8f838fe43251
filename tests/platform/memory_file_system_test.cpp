// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The in-memory file system against the real one: the same steps on both,
// in a fresh directory of the real one, give the same outcomes and the same
// system error codes.

#include "platform/memory_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include "platform/limited_file_system.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

// Checks the in-memory file system first by comparison and then by itself. Play turns a table of
// steps into lines of text, and the lines from the real file system serve as the expected ones, so
// the tables hold no expected results. The tests after that state their expectations directly, for
// things such as views, pipes, open handles and taking bytes out. The last one puts a
// LimitedFileSystem in front of the memory and looks at what reached it.
enum class StepKind {
  kMakeDirectory,
  kRemoveDirectory,
  kCreate,     // creates a, writes b, closes it
  kCreateNew,  // the same through CreateNew
  kRead,       // a's bytes, or the error of opening it
  kRemove,
  kRename,  // a to b
  kKind,    // of a
  kList,    // a's names, sorted
  kSame,    // whether a and b are the same file
  kRemoveTree,
};

// What B means depends on the step: the bytes to write for the two creating steps, a second path
// for kRename and kSame, and unused, left "", for the others.
struct Action {
  StepKind Step;
  std::string A;
  std::string B;
};

// Runs the steps with every path below `root` ("" or a directory ending in
// "/"); one line of outcome per step.
std::vector<std::string> Play(FileSystem& files, const std::string& root,
                              const std::vector<Action>& actions) {
  std::vector<std::string> outcomes;
  // The system's error number is the common measure. Messages and status codes are not compared.
  auto code = [](const Status& status) { return std::to_string(status.SystemError); };
  for (const Action& action : actions) {
    // Both paths are built for every step, even where B holds file contents; those steps use
    // action.B and leave b alone.
    std::string a = root + action.A;
    std::string b = root + action.B;
    switch (action.Step) {
      case StepKind::kMakeDirectory:
        outcomes.push_back(code(files.MakeDirectory(a)));
        break;
      case StepKind::kRemoveDirectory:
        outcomes.push_back(code(files.RemoveDirectory(a)));
        break;
      case StepKind::kCreate:
      case StepKind::kCreateNew: {
        Result<FileHandle> made =
            action.Step == StepKind::kCreate ? files.Create(a) : files.CreateNew(a);
        // This break leaves the switch, not the loop. The failure has already added its line,
        // which keeps one line per step.
        if (!made) {
          outcomes.push_back("error " + std::to_string(made.Error().SystemError));
          break;
        }
        FileHandle file = made.Value();
        // Writes action.B itself, without the root in front, so that the count is the same on both
        // sides: "one" gives "wrote 3" whatever the directory is called.
        IoResult put = files.Write(file, std::as_bytes(std::span(action.B)));
        // Closed within the step, so that no handle stays open into later removals and renames.
        files.Close(file);
        outcomes.push_back("wrote " + std::to_string(put.Count));
        break;
      }
      case StepKind::kRead: {
        Result<FileHandle> opened = files.OpenRead(a);
        if (!opened) {
          outcomes.push_back("error " + std::to_string(opened.Error().SystemError));
          break;
        }
        FileHandle file = opened.Value();
        // One read of up to 100 bytes takes in every file of the tables, the longest of which
        // holds the 7 bytes of "shorter". Longer contents would be compared only in their first
        // 100 bytes.
        std::string bytes(100, '\0');
        IoResult got = files.Read(file, std::as_writable_bytes(std::span(bytes)));
        files.Close(file);
        outcomes.push_back("read " + bytes.substr(0, got.Count));
        break;
      }
      case StepKind::kRemove:
        outcomes.push_back(std::to_string(files.Remove(a).SystemError));
        break;
      case StepKind::kRename:
        outcomes.push_back(std::to_string(files.Rename(a, b).SystemError));
        break;
      // Puts two questions into one line, the kind with links followed and whether attributes can
      // be had, so that a disagreement in either shows.
      case StepKind::kKind:
        outcomes.push_back(std::to_string(static_cast<int>(files.KindOf(a, true))) +
                           (files.QueryAttributes(a) ? " there" : " not there"));
        break;
      case StepKind::kList: {
        std::vector<std::string> names = files.ListDirectory(a);
        // The entries for the folder itself and its parent are dropped, so a file system may list
        // them or not. Sorting is needed because a real directory gives its names in no fixed
        // order.
        std::erase_if(names, [](const std::string& n) { return n == "." || n == ".."; });
        std::sort(names.begin(), names.end());
        // An empty folder and one that cannot be listed both end up as the bare word "names";
        // kKind steps are what tells them apart.
        std::string line = "names";
        for (const std::string& name : names) line += " " + name;
        outcomes.push_back(line);
        break;
      }
      case StepKind::kSame:
        outcomes.push_back(files.SameFile(a, b) ? "same" : "different");
        break;
      case StepKind::kRemoveTree:
        outcomes.push_back(code(files.RemoveTree(a)));
        break;
    }
  }
  return outcomes;
}

// A scenario starts on an empty file system and its steps build on each other, so adding or moving
// one can change the outcome of those after it.
struct Scenario {
  const char* What;
  std::vector<Action> Actions;
};

// Many steps are meant to fail, since the error codes are part of the comparison. "sub/b" is
// created once before its folder exists and once after. Folder "d" is renamed onto "e" while that
// still holds "x", and again once it is empty; "e" is then renamed to a place below itself. A new
// step needs no expected result, but its outcome must not depend on the directory or the machine.
const Scenario kScenarios[] = {
    {"files in folders",
     {{StepKind::kCreate, "a", "one"},
      {StepKind::kCreate, "sub/b", "x"},
      {StepKind::kMakeDirectory, "sub", ""},
      {StepKind::kMakeDirectory, "sub", ""},
      {StepKind::kMakeDirectory, "none/deeper", ""},
      {StepKind::kCreate, "sub/b", "two"},
      {StepKind::kCreate, "a/c", "x"},
      {StepKind::kRead, "sub/b", ""},
      {StepKind::kRead, "sub/../a", ""},
      {StepKind::kRead, "./sub/./b", ""},
      {StepKind::kRead, "a/../a", ""},
      {StepKind::kRead, "none/../a", ""},
      {StepKind::kRead, "sub", ""},
      {StepKind::kRead, "missing", ""},
      {StepKind::kCreate, "sub", "x"},
      {StepKind::kCreate, "a", "shorter"},
      {StepKind::kCreate, "a", "new"},
      {StepKind::kRead, "a", ""},
      {StepKind::kKind, "a", ""},
      {StepKind::kKind, "sub", ""},
      {StepKind::kKind, "sub/", ""},
      {StepKind::kKind, "a/", ""},
      {StepKind::kKind, "missing", ""},
      {StepKind::kList, "sub", ""},
      {StepKind::kList, "missing", ""}}},
    {"creating only what is new",
     {{StepKind::kCreateNew, "a", "one"},
      {StepKind::kCreateNew, "a", "two"},
      {StepKind::kMakeDirectory, "d", ""},
      {StepKind::kCreateNew, "d", "x"},
      {StepKind::kCreateNew, "none/a", "x"},
      {StepKind::kRead, "a", ""}}},
    {"removing",
     {{StepKind::kCreate, "a", "one"},
      {StepKind::kMakeDirectory, "d", ""},
      {StepKind::kCreate, "d/f", "x"},
      {StepKind::kRemove, "a", ""},
      {StepKind::kRemove, "a", ""},
      {StepKind::kRemove, "d", ""},
      {StepKind::kRemoveDirectory, "d", ""},
      {StepKind::kRemoveDirectory, "d/f", ""},
      {StepKind::kRemove, "d/f", ""},
      {StepKind::kRemoveDirectory, "d", ""},
      {StepKind::kRemoveDirectory, "d", ""},
      {StepKind::kKind, "d", ""}}},
    {"renaming files and folders",
     {{StepKind::kCreate, "a", "one"},     {StepKind::kCreate, "b", "two"},
      {StepKind::kRename, "a", "b"},       {StepKind::kRead, "b", ""},
      {StepKind::kKind, "a", ""},          {StepKind::kRename, "missing", "c"},
      {StepKind::kMakeDirectory, "d", ""}, {StepKind::kCreate, "d/inner", "three"},
      {StepKind::kRename, "b", "d"},       {StepKind::kRename, "d", "b"},
      {StepKind::kMakeDirectory, "e", ""}, {StepKind::kCreate, "e/x", "x"},
      {StepKind::kRename, "d", "e"},       {StepKind::kRemove, "e/x", ""},
      {StepKind::kRename, "d", "e"},       {StepKind::kRead, "e/inner", ""},
      {StepKind::kKind, "d", ""},          {StepKind::kRename, "e", "e/below"},
      {StepKind::kRename, "e", "f"},       {StepKind::kList, "f", ""},
      {StepKind::kRename, "b", "none/b"},  {StepKind::kSame, "b", "f/../b"},
      {StepKind::kSame, "b", "f/inner"}}},
    {"removing a tree",
     {{StepKind::kMakeDirectory, "t", ""},
      {StepKind::kMakeDirectory, "t/u", ""},
      {StepKind::kCreate, "t/u/.hidden", "x"},
      {StepKind::kCreate, "t/f", "x"},
      {StepKind::kCreate, "kept", "k"},
      {StepKind::kRemoveTree, "t", ""},
      {StepKind::kKind, "t", ""},
      {StepKind::kRemoveTree, "t", ""},
      {StepKind::kRead, "kept", ""}}},
};

TEST(MemoryFileSystemTest, DoesWhatTheRealOneDoes) {
  for (const Scenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.What);
    testing::TempDir dir;
    // The slash is added here because Play joins the root and the names without one. The memory
    // below needs no root, as its paths are relative.
    std::vector<std::string> real = Play(PosixFileSystem(), dir.path() + "/", scenario.Actions);
    MemoryFileSystem memory;
    std::vector<std::string> inMemory = Play(memory, "", scenario.Actions);
    // The loop indexes both lists by the size of one, so unequal sizes have to end the test first.
    ASSERT_EQ(real.size(), inMemory.size());
    for (std::size_t i = 0; i < real.size(); ++i) {
      EXPECT_EQ(inMemory[i], real[i]) << "step " << i << " on " << scenario.Actions[i].A;
    }
  }
}

TEST(MemoryFileSystemTest, AnOpenFileOutlivesItsNameAndAReadOnlyOneRefusesWrites) {
  MemoryFileSystem files;
  files.Put("folder/a", "bytes");
  Result<FileHandle> opened = files.OpenRead("folder/a");
  ASSERT_TRUE(opened);
  FileHandle file = opened.Value();
  // The refused write must change neither the bytes nor the reading position: the read below still
  // gets all 5 bytes of "bytes".
  EXPECT_EQ(files.Write(file, std::as_bytes(std::span("x", 1))).SystemError, EBADF);
  EXPECT_TRUE(files.Remove("folder/a"));
  std::string bytes(10, '\0');
  EXPECT_EQ(files.Read(file, std::as_writable_bytes(std::span(bytes))).Count, 5u);
  // The handle still counts as open although its file no longer has a name.
  EXPECT_EQ(files.OpenCount(), 1u);
  EXPECT_EQ(files.Close(file).Outcome, IoOutcome::kDone);
  // A second close is an error and must not lower the count again.
  EXPECT_EQ(files.Close(file).SystemError, EBADF);
  EXPECT_EQ(files.OpenCount(), 0u);
}

TEST(MemoryFileSystemTest, AViewIsReadInPlaceAndNeverWritten) {
  // Declared before the file system so that it is destroyed after it; the view points into this
  // string.
  const std::string held = "held elsewhere";
  MemoryFileSystem files;
  files.PutView("view", held);
  Result<MappedFile> mapped = files.Map("view");
  ASSERT_TRUE(mapped);
  // Compares addresses, not contents: equal bytes at another place would mean that the view had
  // been copied.
  EXPECT_EQ(static_cast<const void*>(mapped.Value().Bytes().data()),
            static_cast<const void*>(held.data()));
  // Creating over an existing file would empty it, and these bytes belong to someone else, so the
  // name is refused with EACCES.
  Result<FileHandle> created = files.Create("view");
  ASSERT_FALSE(created);
  EXPECT_EQ(created.Error().SystemError, EACCES);
  EXPECT_EQ(files.Contents("view"), held);
}

// Taking a file's bytes moves them out and removes the file; a handle that
// still reads it keeps its bytes, and a view keeps the bytes it shows.
TEST(MemoryFileSystemTest, TakingAFileMovesItsBytesOutAndLeavesReadersTheirs) {
  MemoryFileSystem files;
  files.Put("out", "the output");
  EXPECT_EQ(files.Take("out"), "the output");
  // Nullopt means that the name is gone; a file that was merely emptied would give an empty
  // string.
  EXPECT_EQ(files.Contents("out"), std::nullopt);
  files.Put("open", "still read");
  Result<FileHandle> opened = files.OpenRead("open");
  ASSERT_TRUE(opened);
  FileHandle reading = opened.Value();
  EXPECT_EQ(files.Take("open"), "still read");
  std::array<std::byte, 16> into{};
  // The array has room for 16 bytes, so a count of 10 is the whole of "still read".
  EXPECT_EQ(files.Read(reading, into).Count, 10u);
  files.Close(reading);
  const std::string held = "held elsewhere";
  files.PutView("view", held);
  // The bytes of a view have to be copied out. Moving them would empty the string that the caller
  // still holds.
  EXPECT_EQ(files.Take("view"), held);
  EXPECT_EQ(held, "held elsewhere");
  EXPECT_EQ(files.Take("absent"), std::nullopt);
}

TEST(MemoryFileSystemTest, APipeGivesAFewBytesAtATimeAndCannotSeek) {
  MemoryFileSystem files;
  // The 3 is the most that one read gives, so the eight bytes arrive as 3, 3 and 2.
  files.PutPipe("pipe", "abcdefgh", 3);
  Result<FileHandle> opened = files.OpenRead("pipe");
  ASSERT_TRUE(opened);
  FileHandle file = opened.Value();
  EXPECT_FALSE(files.IsRegularFile(file));
  EXPECT_EQ(files.Seek(file, 0).SystemError, ESPIPE);
  std::string got;
  std::string chunk(8, '\0');
  // The chunk could hold all eight bytes, so the limit has to come from the pipe. A count of 0
  // ends the loop, whether at the end or on a failure; the comparison after it catches bytes lost
  // to an early stop.
  for (IoResult read; (read = files.Read(file, std::as_writable_bytes(std::span(chunk)))).Count;) {
    EXPECT_LE(read.Count, 3u);
    got += chunk.substr(0, read.Count);
  }
  EXPECT_EQ(got, "abcdefgh");
  EXPECT_EQ(files.KindOf("pipe", true), PathKind::kOther);
  files.Close(file);
}

TEST(MemoryFileSystemTest, StagingBesideATargetWorksInMemory) {
  MemoryFileSystem files;
  files.PutFolder("site");
  files.Put("site/old.html", "old");
  Result<std::string> staging = files.CreateTemporaryDirectory("site", "kolt-export");
  ASSERT_TRUE(staging);
  files.Put(staging.Value() + "/new.html", "new");
  // A folder cannot be renamed onto one that still has entries, so the old tree has to go first.
  // For the moment between the two calls there is no "site" at all.
  EXPECT_EQ(files.Rename(staging.Value(), "site").SystemError, ENOTEMPTY);
  EXPECT_TRUE(files.RemoveTree("site"));
  EXPECT_TRUE(files.Rename(staging.Value(), "site"));
  EXPECT_EQ(files.ListDirectory("site"), std::vector<std::string>{"new.html"});
  // The temporary name must vanish with the rename, leaving "site" as the only entry at the top.
  EXPECT_EQ(files.ListDirectory(""), std::vector<std::string>{"site"});
}

// The full disk in front of the in-memory file system cuts a file where the
// space ends, however the bytes are split into writes.
TEST(MemoryFileSystemTest, SpaceRunsOutWhereTheLimitSays) {
  // The tenth byte falls differently for each size: at the end of a write for 1, inside the fourth
  // write for 3, the second for 7 and the only one for 20.
  for (std::size_t split : {1u, 3u, 7u, 20u}) {
    SCOPED_TRACE("writes of " + std::to_string(split));
    MemoryFileSystem memory;
    // The limit applies to "out" and is 10 bytes. Calls pass through to `memory`, where the result
    // can be read without the limit in between.
    LimitedFileSystem files("out", WriteLimit::kSpaceEndsAt, 10, memory);
    Result<FileHandle> created = files.Create("out");
    ASSERT_TRUE(created);
    FileHandle file = created.Value();
    const std::string bytes = "0123456789abcdefghij";
    IoResult last;
    for (std::size_t at = 0; at < bytes.size(); at += split) {
      last = files.Write(
          file, std::as_bytes(std::span(bytes).subspan(at, std::min(split, bytes.size() - at))));
      if (last.Outcome != IoOutcome::kDone) break;
    }
    EXPECT_EQ(last.Outcome, IoOutcome::kShort);
    // Overwriting bytes 2 and 3 needs no new space, so it succeeds although the disk is full.
    EXPECT_EQ(files.WriteAt(file, 2, std::as_bytes(std::span("XY", 2))).Outcome, IoOutcome::kDone);
    // Byte 9 is the last that fits, so the first Z is written and the second is not. "0123456789"
    // has thus become "01XY45678Z".
    EXPECT_EQ(files.WriteAt(file, 9, std::as_bytes(std::span("ZZ", 2))).Outcome, IoOutcome::kShort);
    files.Close(file);
    EXPECT_EQ(memory.Contents("out"), "01XY45678Z");
  }
}

}  // namespace
}  // namespace kolt
