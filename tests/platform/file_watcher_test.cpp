// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The system's file watcher on a real folder: each way a file's name can
// change hands is a change, once; another file in the same folder is none.

#include "platform/file_watcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::TempDir;
using testing::WriteFileBytes;

TEST(FileWatcherTest, SeesEveryWayTheNameChangesHands) {
  TempDir dir;
  const std::string path = dir / "s.txt";
  WriteFileBytes(path, "first\n");
  Result<std::unique_ptr<FileWatcher>> started = WatchFile(path);
  ASSERT_TRUE(started) << started.Error().Reason();
  FileWatcher& watcher = *started.Value();
  EXPECT_FALSE(watcher.TakeChange());

  struct Case {
    const char* Name;
    std::function<void()> Act;
    bool Changes;
  };
  const Case cases[] = {
      {"written in place", [&] { WriteFileBytes(path, "second\n"); }, true},
      {"another file of the folder", [&] { WriteFileBytes(dir / "other.txt", "x"); }, false},
      {"replaced by a rename",
       [&] {
         WriteFileBytes(dir / "s.txt.new", "third\n");
         std::rename((dir / "s.txt.new").c_str(), path.c_str());
       },
       true},
      {"removed", [&] { std::remove(path.c_str()); }, true},
      {"made again", [&] { WriteFileBytes(path, "fourth\n"); }, true},
      {"renamed away", [&] { std::rename(path.c_str(), (dir / "gone.txt").c_str()); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Act();
    EXPECT_EQ(watcher.TakeChange(), c.Changes);
    EXPECT_FALSE(watcher.TakeChange());  // each change is told once
  }
}

TEST(FileWatcherTest, AFolderThatIsNotThereCannotBeWatched) {
  TempDir dir;
  Result<std::unique_ptr<FileWatcher>> started = WatchFile(dir / "absent/s.txt");
  ASSERT_FALSE(started);
  EXPECT_EQ(started.Error().Reason(), "No such file or directory");
}

}  // namespace
}  // namespace kolt
