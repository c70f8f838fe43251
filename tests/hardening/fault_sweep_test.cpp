// Every file operation and every allocation of a real compilation, made to
// fail one at a time: each failure ends the run with its one message and exit
// code 1, leaves the source alone, and leaves no help file that looks
// finished. Failures that are no error (a short read, a refused close of the
// source) change nothing at all. Run under the sanitizers this also shows
// that no path crashes or leaks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hardening/in_process_run.h"
#include "support/allocation_faults.h"
#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::AllocationCount;
using testing::Fault;
using testing::FaultKind;
using testing::FaultyFileSystem;
using testing::FileCall;
using testing::FileExists;
using testing::ReadFileBytes;
using testing::RunDirectory;
using testing::RunInProcess;
using testing::RunOutcome;
using testing::WriteFileBytes;
using FO = testing::FileOperation;

std::string Filler(std::string_view words, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text.append(words).append(i % 3 == 2 ? "\r\n" : " ");
  return text + "\r\n";
}

// Four topics, more than one buffer of help file, references backwards,
// forwards (patched when their target comes) and to the topic itself; every
// name defined, so that a clean run prints nothing.
const std::string& SweepSource() {
  static const std::string source =
      ".topic Contents\r\n"
      "See {the first part:PartOne}, {the second part:PartTwo} and {the index:Index}.\r\n" +
      Filler("The contents topic lists the parts of this guide.", 6) +
      "\r\n"
      "  Indented line one\r\n"
      "  Indented line two\r\n"
      "\r\n"
      ".topic PartOne\r\n" +
      Filler("Part one explains the first half.", 9) +
      "Back to {Contents}, on to {PartTwo}, here is {PartOne}.\r\n"
      "; a comment line\r\n"
      ".topic PartTwo = 40, Second\r\n" +
      Filler("Part two explains the second half.", 9) + "See {Index} or {Glossary}.\r\n" +
      ".topic Index, Glossary\r\n" + Filler("{Contents} {PartOne} {Second}", 4);
  return source;
}

bool HasMagic(const std::string& path) {
  return FileExists(path) && ReadFileBytes(path).starts_with("FBHF");
}

// Whether the run printed exactly one error message with this text, at this
// location, in either of the two forms.
bool IsTheOneError(std::string_view printed, std::string_view location, std::string_view text) {
  std::string head = "Error: " + std::string(location);
  if (printed == head + " " + std::string(text)) return true;
  std::string tail = "): " + std::string(text) + "\r\n";
  if (!printed.starts_with(head + "(") || !printed.ends_with(tail)) return false;
  std::string_view number = printed.substr(head.size() + 1);
  number.remove_suffix(tail.size());
  return !number.empty() && number.size() <= 5 &&
         std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(c) != 0; });
}

class FaultSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileBytes(run_.files.sourcePath, SweepSource());
    // The first run makes what a run makes once per process; the second is
    // the one every failing run is compared with.
    CompileCleanly();
    FaultyFileSystem counting;
    RunOutcome clean = Compile(counting);
    ASSERT_EQ(clean.exitCode, 0);
    ASSERT_EQ(clean.printed, "");
    cleanHelpFile_ = ReadFileBytes(run_.files.outputPath);
    ASSERT_TRUE(cleanHelpFile_.starts_with("FBHF"));
    cleanCalls_ = counting.CallLog();
  }

  void CompileCleanly() {
    FaultyFileSystem files;
    Compile(files);
  }

  RunOutcome Compile(FileSystem& files, AllocationCount* allocations = nullptr,
                     std::int64_t failingAllocation = 0) {
    std::remove(run_.files.outputPath.c_str());
    return RunInProcess(run_.files, files, allocations, failingAllocation);
  }

  // What a failing run must leave: the source as it was, and no help file
  // with a header.
  void ExpectNothingFinishedAndSourceAlone() {
    EXPECT_EQ(ReadFileBytes(run_.files.sourcePath), SweepSource());
    EXPECT_FALSE(HasMagic(run_.files.outputPath)) << "a failed run left a finished help file";
  }

  // The message a failing call must give, or none when the failure is no
  // error for the program.
  std::optional<std::string> ExpectedText(const FileCall& call, FaultKind kind) const {
    bool source = call.path == run_.files.sourcePath;
    std::string name = source ? run_.files.sourceName : run_.files.outputName;
    switch (call.operation) {
      case FO::kOpen:
        return "Could not find " + name;
      case FO::kCreate:
        return "Could not create " + name;
      case FO::kRead:
        if (kind == FaultKind::kShort) return std::nullopt;
        break;
      case FO::kWrite:
        if (kind != FaultKind::kRefused) return "Disk full encountered writting file " + name;
        break;
      case FO::kClose:
        if (source) return std::nullopt;  // nothing of a file only read can be lost
        break;
      default:
        break;
    }
    return "Error encountered in file " + name;
  }

  RunDirectory run_;
  std::string cleanHelpFile_;
  std::vector<FileCall> cleanCalls_;
};

std::vector<FaultKind> KindsFor(FO operation) {
  switch (operation) {
    case FO::kRead:
      return {FaultKind::kRefused, FaultKind::kShort};
    case FO::kWrite:
      return {FaultKind::kRefused, FaultKind::kShort, FaultKind::kDiskFull};
    default:
      return {FaultKind::kRefused};
  }
}

std::string Describe(const FileCall& call, int number, FaultKind kind) {
  static const char* const kOperations[] = {"query", "open", "create",   "read",  "write",
                                            "seek",  "size", "truncate", "close", "remove"};
  static const char* const kKinds[] = {"refused", "short", "disk full"};
  return std::string(kOperations[static_cast<int>(call.operation)]) + " #" +
         std::to_string(number) + " (" + kKinds[static_cast<int>(kind)] + ") on " + call.path;
}

TEST_F(FaultSweepTest, TheSweepReachesEveryKindOfCall) {
  auto count = [&](FO operation) {
    return std::count_if(cleanCalls_.begin(), cleanCalls_.end(),
                         [&](const FileCall& call) { return call.operation == operation; });
  };
  EXPECT_EQ(count(FO::kOpen), 1);
  EXPECT_EQ(count(FO::kCreate), 1);
  EXPECT_GE(count(FO::kRead), 2);   // the source, and the read that finds its end
  EXPECT_GE(count(FO::kWrite), 3);  // topics, patches, index and header
  EXPECT_GE(count(FO::kSeek), 3);   // patches go back and forth
  EXPECT_GE(count(FO::kSize), 2);   // the start and the header
  EXPECT_EQ(count(FO::kClose), 2);
}

TEST_F(FaultSweepTest, EveryFailingFileOperationEndsWithItsOneMessage) {
  std::map<FO, int> seen;
  bool createdBefore = false;
  for (const FileCall& call : cleanCalls_) {
    int number = ++seen[call.operation];
    for (FaultKind kind : KindsFor(call.operation)) {
      SCOPED_TRACE(Describe(call, number, kind));
      FaultyFileSystem files;
      files.Inject(Fault{.operation = call.operation, .call = number, .kind = kind});
      RunOutcome outcome = Compile(files);
      std::optional<std::string> text = ExpectedText(call, kind);
      if (!text) {
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.printed, "");
        EXPECT_EQ(ReadFileBytes(run_.files.outputPath), cleanHelpFile_);
        continue;
      }
      EXPECT_EQ(outcome.exitCode, 1);
      std::string location = createdBefore ? run_.files.outputName : "";
      EXPECT_TRUE(IsTheOneError(outcome.printed, location, *text)) << outcome.printed;
      ExpectNothingFinishedAndSourceAlone();
    }
    if (call.operation == FO::kCreate) createdBefore = true;
  }
}

TEST_F(FaultSweepTest, AHelpFileThatCannotGoAfterAFailedCloseEndsWithTheSystemsCode) {
  auto outputClose = std::find_if(cleanCalls_.begin(), cleanCalls_.end(), [&](const FileCall& c) {
    return c.operation == FO::kClose && c.path == run_.files.outputPath;
  });
  ASSERT_NE(outputClose, cleanCalls_.end());
  int number = static_cast<int>(std::count_if(cleanCalls_.begin(), outputClose + 1,
                                              [](auto& c) { return c.operation == FO::kClose; }));
  FaultyFileSystem files;
  files.Inject(Fault{.operation = FO::kClose, .call = number});
  files.Inject(Fault{.operation = FO::kRemove, .call = 1, .error = EACCES});
  RunOutcome outcome = Compile(files);
  EXPECT_EQ(outcome.exitCode, EACCES);
  EXPECT_TRUE(IsTheOneError(outcome.printed, "OUT.HLP", "Error encountered in file OUT.HLP"))
      << outcome.printed;
  EXPECT_EQ(files.Calls(FO::kRemove), 1);
}

TEST_F(FaultSweepTest, EveryFailingAllocationEndsWithOutOfMemory) {
  // The real file system: a test double would allocate in the middle of the run.
  FileSystem& files = PosixFileSystem();
  AllocationCount clean;
  ASSERT_EQ(Compile(files, &clean).exitCode, 0);
  ASSERT_GT(clean.calls, 10);
  for (std::int64_t n = 1; n <= clean.calls; ++n) {
    SCOPED_TRACE("allocation #" + std::to_string(n) + " of " + std::to_string(clean.calls));
    AllocationCount failing;
    RunOutcome outcome = Compile(files, &failing, n);
    ASSERT_TRUE(failing.failed);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.printed, "Error: Out of memory.\r\n");
    ExpectNothingFinishedAndSourceAlone();
  }
}

}  // namespace
}  // namespace kolt
