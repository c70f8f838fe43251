// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>

#include "platform/file_system.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::TempDir;

// Exercises the real file system on what staging needs: making temporaries beside a target,
// renaming one into place and clearing folders away. Tests build their scene in a fresh TempDir,
// often with raw calls such as mkdir and symlink, so that the setup does not lean on the interface
// under test. They then compare the interface's answers, including the system's error codes, with
// what is on disk. A Result is asserted before its value is used, because a failed assertion
// leaves the test at once.
FileSystem& Files() {
  return PosixFileSystem();
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back. A
// path ending in a slash gives an empty string.
std::string LastPart(const std::string& path) {
  return path.substr(path.rfind('/') + 1);
}

TEST(FileSystemStagingTest, KindOfTellsFilesDirectoriesLinksAndDevicesApart) {
  TempDir dir;
  testing::WriteFileBytes(dir / "file", "x");
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0777), 0);
  ASSERT_EQ(::symlink("file", (dir / "link").c_str()), 0);
  // symlink does not check its target, so this succeeds although "gone" is never created.
  ASSERT_EQ(::symlink("gone", (dir / "dangling").c_str()), 0);
  struct Case {
    std::string Path;
    bool FollowLinks;
    PathKind Kind;
  };
  // The links appear twice because the flag decides the answer: followed, "dangling" is nothing;
  // not followed, it is a link that exists.
  const Case cases[] = {
      {dir / "file", true, PathKind::kFile},        {dir / "sub", true, PathKind::kDirectory},
      {dir / "link", true, PathKind::kFile},        {dir / "link", false, PathKind::kLink},
      {dir / "dangling", true, PathKind::kNothing}, {dir / "dangling", false, PathKind::kLink},
      {dir / "missing", false, PathKind::kNothing}, {"/dev/null", true, PathKind::kOther},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Files().KindOf(c.Path, c.FollowLinks), c.Kind) << c.Path << " " << c.FollowLinks;
  }
}

TEST(FileSystemStagingTest, ATemporaryFileIsNewHiddenAndBesideItsTarget) {
  TempDir dir;
  testing::WriteFileBytes(dir / "OUT.HLP", "old");
  std::set<std::string> names;
  // The earlier files stay on disk while the loop runs, so each round has to find a name that is
  // still free.
  for (int i = 0; i < 20; ++i) {
    Result<TemporaryFile> made = Files().CreateTemporaryFile(dir / "OUT.HLP", "part");
    ASSERT_TRUE(made) << made.Error().Message;
    const TemporaryFile& file = made.Value();
    // The extra character takes in the slash, so a sibling directory whose name merely starts the
    // same would not match.
    EXPECT_EQ(file.Path.substr(0, dir.path().size() + 1), dir.path() + "/");
    EXPECT_TRUE(LastPart(file.Path).starts_with(".OUT.HLP.part-")) << file.Path;
    // The prefix has 14 characters, so the whole name has 20: six more make it unique.
    EXPECT_EQ(LastPart(file.Path).size(), std::string(".OUT.HLP.part-").size() + 6);
    EXPECT_TRUE(names.insert(file.Path).second) << "made twice: " << file.Path;
    // The length 3 leaves out the literal's terminating zero byte.
    EXPECT_EQ(Files().Write(file.Handle, std::as_bytes(std::span("new", 3))).Outcome,
              IoOutcome::kDone);
    EXPECT_EQ(Files().Close(file.Handle).Outcome, IoOutcome::kDone);
  }
  EXPECT_EQ(testing::ReadFileBytes(dir / "OUT.HLP"), "old");
  // All twenty files hold "new", so whichever name sorts first will do. The rename replaces the
  // existing target.
  EXPECT_TRUE(Files().Rename(*names.begin(), dir / "OUT.HLP"));
  EXPECT_EQ(testing::ReadFileBytes(dir / "OUT.HLP"), "new");
}

TEST(FileSystemStagingTest, ATemporaryFileGetsTheUsualPermissions) {
  TempDir dir;
  // The mask belongs to the whole process. It is fixed so that the expected modes do not depend on
  // who runs the test, and put back before the first assertion can return early.
  mode_t mask = ::umask(022);
  Result<TemporaryFile> made = Files().CreateTemporaryFile(dir / "page.html", "kolt-export");
  Result<std::string> directory = Files().CreateTemporaryDirectory(dir / "site", "kolt-export");
  ::umask(mask);
  ASSERT_TRUE(made && directory);
  Files().Close(made.Value().Handle);
  struct stat file {
  }, folder{};
  ASSERT_EQ(::stat(made.Value().Path.c_str(), &file), 0);
  ASSERT_EQ(::stat(directory.Value().c_str(), &folder), 0);
  // 0666 without the masked bits 022 is 0644, and 0777 becomes 0755. Temporaries left private to
  // their owner, 0600 and 0700, would fail here.
  EXPECT_EQ(file.st_mode & 0777, 0644u);
  EXPECT_EQ(folder.st_mode & 0777, 0755u);
  EXPECT_TRUE(S_ISDIR(folder.st_mode));
  EXPECT_TRUE(LastPart(directory.Value()).starts_with(".site.kolt-export-"));
}

TEST(FileSystemStagingTest, ATargetWithAClosingSlashStagesBesideTheFolder) {
  TempDir dir;
  // The name has to come from "site", not from the empty part after the slash; otherwise the
  // temporary would belong inside a folder that does not exist.
  Result<std::string> made = Files().CreateTemporaryDirectory(dir / "site/", "kolt-export");
  ASSERT_TRUE(made) << made.Error().Message;
  EXPECT_EQ(made.Value().substr(0, dir.path().size() + 1), dir.path() + "/");
  EXPECT_TRUE(LastPart(made.Value()).starts_with(".site.kolt-export-")) << made.Value();
}

TEST(FileSystemStagingTest, NoTemporaryInAMissingDirectoryAndTheSystemsReason) {
  TempDir dir;
  Result<TemporaryFile> file = Files().CreateTemporaryFile(dir / "none/out", "tmp");
  Result<std::string> folder = Files().CreateTemporaryDirectory(dir / "none/out", "tmp");
  ASSERT_FALSE(file);
  ASSERT_FALSE(folder);
  // The two calls differ in their status code, kCannotOpen for a file and kCannotWrite for a
  // directory, but both keep the system's ENOENT.
  EXPECT_EQ(file.Error().Code, StatusCode::kCannotOpen);
  EXPECT_EQ(file.Error().SystemError, ENOENT);
  EXPECT_EQ(file.Error().Message, "No such file or directory");
  EXPECT_EQ(folder.Error().Code, StatusCode::kCannotWrite);
  EXPECT_EQ(folder.Error().SystemError, ENOENT);
}

TEST(FileSystemStagingTest, DirectoriesAreMadeOnceAndRemovedOnlyWhenEmpty) {
  TempDir dir;
  EXPECT_TRUE(Files().MakeDirectory(dir / "new"));
  Status again = Files().MakeDirectory(dir / "new");
  EXPECT_EQ(again.SystemError, EEXIST);
  testing::WriteFileBytes(dir / "new/file", "x");
  // The refusal must leave the folder and its file in place, since RemoveTree is tried on them
  // next.
  EXPECT_EQ(Files().RemoveDirectory(dir / "new").SystemError, ENOTEMPTY);
  EXPECT_TRUE(Files().RemoveTree(dir / "new"));
  // Links are not followed here, so even a dangling link left under this name would be noticed.
  EXPECT_EQ(Files().KindOf(dir / "new", false), PathKind::kNothing);
  EXPECT_TRUE(Files().RemoveTree(dir / "new")) << "nothing there is no failure";
}

TEST(FileSystemStagingTest, RemovingATreeRemovesLinksButNotWhatTheyLeadTo) {
  TempDir dir;
  testing::WriteFileBytes(dir / "kept", "keep");
  ASSERT_EQ(::mkdir((dir / "kept-dir").c_str(), 0777), 0);
  testing::WriteFileBytes(dir / "kept-dir/inner", "keep");
  ASSERT_EQ(::mkdir((dir / "tree").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir((dir / "tree/deeper").c_str(), 0777), 0);
  // A walk that skipped names starting with a dot would leave this file behind, and its folder
  // could then not be removed.
  testing::WriteFileBytes(dir / "tree/deeper/.hidden", "x");
  ASSERT_EQ(::symlink((dir / "kept").c_str(), (dir / "tree/to-file").c_str()), 0);
  // This link is the dangerous one: a walk that took it for a folder would go in and delete
  // kept-dir/inner.
  ASSERT_EQ(::symlink((dir / "kept-dir").c_str(), (dir / "tree/deeper/to-dir").c_str()), 0);
  EXPECT_TRUE(Files().RemoveTree(dir / "tree"));
  EXPECT_FALSE(testing::FileExists(dir / "tree"));
  EXPECT_EQ(testing::ReadFileBytes(dir / "kept"), "keep");
  EXPECT_EQ(testing::ReadFileBytes(dir / "kept-dir/inner"), "keep");
}

TEST(FileSystemStagingTest, ResolvedPathFollowsLinksAndDots) {
  TempDir dir;
  ASSERT_EQ(::mkdir((dir / "sub").c_str(), 0777), 0);
  testing::WriteFileBytes(dir / "sub/file", "x");
  ASSERT_EQ(::symlink("sub/file", (dir / "link").c_str()), 0);
  Result<std::string> real = Files().ResolvedPath(dir / "sub/file");
  ASSERT_TRUE(real);
  Result<std::string> viaLink = Files().ResolvedPath(dir / "link");
  Result<std::string> viaDots = Files().ResolvedPath(dir / "sub/./../sub/file");
  ASSERT_TRUE(viaLink && viaDots);
  // The results are compared with each other, not with dir's own path, so the test also holds when
  // the temporary directory itself lies behind a link.
  EXPECT_EQ(viaLink.Value(), real.Value());
  EXPECT_EQ(viaDots.Value(), real.Value());
  EXPECT_EQ(Files().ResolvedPath(dir / "missing").Error().SystemError, ENOENT);
}

TEST(FileSystemStagingTest, MappingGivesTheBytesAndOutlivesTheName) {
  TempDir dir;
  std::string bytes(10000, 'a');
  // The last byte differs from the rest, so a mapping that stops short or repeats its start is
  // noticed.
  bytes[9999] = 'z';
  testing::WriteFileBytes(dir / "file", bytes);
  Result<MappedFile> mapped = Files().Map(dir / "file");
  ASSERT_TRUE(mapped);
  // The next Map call overwrites `mapped` with an error, so from then on this copy alone has to
  // keep the bytes readable.
  MappedFile copy = mapped.Value();
  ASSERT_EQ(::unlink((dir / "file").c_str()), 0);
  mapped = Files().Map(dir / "file");
  EXPECT_EQ(mapped.Error().SystemError, ENOENT);
  auto view = copy.Bytes();
  EXPECT_EQ(std::string(view.begin(), view.end()), bytes);
  // mmap refuses a length of zero, so an empty file needs its own path to a valid, empty result.
  testing::WriteFileBytes(dir / "empty", "");
  Result<MappedFile> empty = Files().Map(dir / "empty");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty.Value().Bytes().empty());
  EXPECT_EQ(Files().Map(dir.path()).Error().SystemError, EISDIR);
}

TEST(FileSystemStagingTest, OnlyATerminalIsATerminal) {
  TempDir dir;
  Result<FileHandle> created = Files().Create(dir / "file");
  ASSERT_TRUE(created);
  FileHandle file = created.Value();
  EXPECT_FALSE(Files().IsTerminal(file));
  Files().Close(file);
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  EXPECT_FALSE(Files().IsTerminal(pipeEnds[0]));
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  // O_NOCTTY keeps the new terminal from becoming the controlling one of the test process. Where
  // none can be opened, this last check is left out.
  int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (terminal >= 0) {
    EXPECT_TRUE(Files().IsTerminal(terminal));
    ::close(terminal);
  }
}

}  // namespace
}  // namespace kolt
