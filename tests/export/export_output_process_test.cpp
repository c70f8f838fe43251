// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Where kolt-export writes: a directory named with a trailing slash, an
// output that is one of its inputs, and a site replaced while a signal
// stops the export.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "export/export_testing.h"

namespace kolt {
namespace {

using testing::FileExists;
using testing::Listing;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::TempDir;

// Two ways are tried: a directory that does not exist yet, without --force, and one that does,
// with it.
TEST(ExportOutputTest, ADirectoryNamedWithATrailingSlashIsThatDirectory) {
  TempDir dir;
  testing::CompileHelp(dir, "sample", testing::kSampleSource);
  ProcessResult made =
      testing::RunExport(dir.path(), {"sample.hlp", "--to", "html", "-o", "site/"});
  EXPECT_EQ(made.ExitCode, 0) << made.StandardError;
  // Looking for the page by its full path shows that the slash did not send the pages to some
  // other place.
  EXPECT_TRUE(FileExists(dir / "site/index.html"));
  std::filesystem::create_directory(dir / "empty");
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);  // into the empty directory, then over what it wrote there
    ProcessResult forced =
        testing::RunExport(dir.path(), {"sample.hlp", "--to", "html", "-o", "empty/", "--force"});
    EXPECT_EQ(forced.ExitCode, 0) << forced.StandardError;
    EXPECT_TRUE(FileExists(dir / "empty/index.html"));
  }
  // Nothing staged is left beside them.
  EXPECT_EQ(Listing(dir.path()),
            (std::vector<std::string>{"empty", "sample.hlp", "sample.txt", "site"}));
}

TEST(ExportOutputTest, AnOutputThatIsAnInputIsRefusedWithOrWithoutForce) {
  TempDir dir;
  testing::CompileHelp(dir, "sample", testing::kSampleSource);
  // The link's target is relative and is resolved from the directory that holds the link, so it
  // leads to the same file as sample.hlp. Comparing the two names as text would not reveal that.
  std::filesystem::create_symlink("sample.hlp", dir / "link.hlp");
  const std::string help = ReadFileBytes(dir / "sample.hlp");
  const std::string source = ReadFileBytes(dir / "sample.txt");
  // In each report the output stands first, spelled as on the command line ("./sample.hlp",
  // "link.hlp"), and then the input as it was named.
  const struct {
    std::vector<std::string> Arguments;
    const char* Report;
  } cases[] = {
      {{"--to", "source", "-o", "sample.hlp", "--force"},
       "kolt-export: sample.hlp: the output would overwrite the input sample.hlp\n"},
      {{"--to", "markdown", "-o", "sample.hlp"},
       "kolt-export: sample.hlp: the output would overwrite the input sample.hlp\n"},
      {{"--to", "text", "-o", "./sample.hlp", "--force"},
       "kolt-export: ./sample.hlp: the output would overwrite the input sample.hlp\n"},
      {{"--to", "html", "-o", "sample.hlp", "--force"},
       "kolt-export: sample.hlp: the output would overwrite the input sample.hlp\n"},
      {{"--to", "source", "-o", "link.hlp", "--force"},
       "kolt-export: link.hlp: the output would overwrite the input sample.hlp\n"},
      {{"--to", "source", "--names", "sample.txt", "-o", "sample.txt", "--force"},
       "kolt-export: sample.txt: the output would overwrite the input sample.txt\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"sample.hlp"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    // With sample.hlp in front, index 2 is the kind and index 4 the output. In the case with
    // --names, index 4 is the names file, which has the same name as the output.
    SCOPED_TRACE(arguments[2] + " " + arguments[4]);
    ProcessResult refused = testing::RunExport(dir.path(), arguments);
    EXPECT_EQ(refused.ExitCode, 2);
    EXPECT_EQ(refused.StandardError, c.Report);
    // The help file is binary, so the comparison is made inside EXPECT_TRUE, which does not print
    // both contents when it fails.
    EXPECT_TRUE(ReadFileBytes(dir / "sample.hlp") == help);
    EXPECT_EQ(ReadFileBytes(dir / "sample.txt"), source);
  }
}

// A help file of many topics, so that its site takes long enough to write
// for a signal to come in the middle.
std::string ManyTopics(int count) {
  // The remainder closes the ring: with a count of 3, T2 leads to T0, so no cross-reference is
  // left without a topic. A count of 0 gives an empty source.
  std::string source;
  for (int i = 0; i < count; ++i) {
    source += ".topic T" + std::to_string(i) + "\r\nTopic " + std::to_string(i) +
              " leads to {the next:T" + std::to_string((i + 1) % count) + "} and back.\r\n";
  }
  return source;
}

// Waits until the export's hidden directory holds some pages.
bool StagingStarted(const TempDir& dir) {
  // The steady clock is used because a change of the system time must not shorten or stretch the
  // 30 seconds.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    for (const std::string& name : Listing(dir.path())) {
      // The hidden directory takes its name from the output, so this prefix holds just for exports
      // with "-o site".
      if (!name.starts_with(".site.")) continue;
      std::error_code error;
      // The directory may be gone between the listing and this line. With the error code the
      // iterator is then the end iterator and the count 0, where the other constructor would
      // throw.
      auto pages = std::distance(std::filesystem::directory_iterator(dir / name, error),
                                 std::filesystem::directory_iterator());
      // Fifty entries show that writing is under way, while thousands of the 16000 pages are still
      // to come when the signal is sent.
      if (!error && pages >= 50) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(ExportOutputTest, ASignalDuringASiteLeavesTheOldSiteWholeAndNothingStaged) {
  TempDir dir;
  testing::CompileHelp(dir, "small", testing::kSampleSource);
  testing::CompileHelp(dir, "large", ManyTopics(16000));
  ProcessResult first = testing::RunExport(dir.path(), {"small.hlp", "--to", "html", "-o", "site"});
  ASSERT_EQ(first.ExitCode, 0) << first.StandardError;
  // The names and one page's content are kept as the measure for both signals. The second round
  // has no setup of its own and relies on the first having left the old site in place.
  const std::vector<std::string> oldPages = Listing(dir / "site");
  const std::string oldIndex = ReadFileBytes(dir / "site/index.html");
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    testing::ProcessOptions options;
    options.Program = KOLT_EXPORT_BINARY;
    options.Arguments = {"large.hlp", "--to", "html", "-o", "site", "--force"};
    options.WorkingDirectory = dir.path();
    testing::RunningProcess running(options);
    // The signal must not be sent before pages are staged, or the test would pass without having
    // tried the clean-up.
    ASSERT_TRUE(StagingStarted(dir));
    running.SendSignal(signal);
    ProcessResult stopped = running.Wait();
    // The process has to end by the signal itself, not by an exit code after catching it, so that
    // a calling shell can tell that it was interrupted.
    EXPECT_EQ(stopped.Signal, signal) << stopped.ExitCode << stopped.StandardError;
    EXPECT_EQ(stopped.StandardError, "");
    // The full listing is compared, so a hidden .site. directory left behind would fail here.
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"large.hlp", "large.txt", "site",
                                                             "small.hlp", "small.txt"}));
    EXPECT_EQ(Listing(dir / "site"), oldPages);
    EXPECT_EQ(ReadFileBytes(dir / "site/index.html"), oldIndex);
  }
  // --force then replaces the old site whole.
  ProcessResult again =
      testing::RunExport(dir.path(), {"large.hlp", "--to", "html", "-o", "site", "--force"});
  EXPECT_EQ(again.ExitCode, 0) << again.StandardError;
  EXPECT_EQ(Listing(dir / "site").size(), 16000 + 5);  // pages, index, style, scripts, list
  // The count above does not tell whose index it is. That it differs from the small site's shows
  // that the page was replaced too.
  EXPECT_NE(ReadFileBytes(dir / "site/index.html"), oldIndex);
}

}  // namespace
}  // namespace kolt
