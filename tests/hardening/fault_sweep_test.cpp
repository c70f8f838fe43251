// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Every file operation and every allocation of a real compilation, made to
// fail one at a time: each failure ends the run with its one message and exit
// code 1, leaves the source alone, and leaves no help file that looks
// finished. Failures that are no error (a short read, a refused close of the
// source) change nothing at all. Run under the sanitizers this also shows
// that no path crashes or leaks. The files live on a disk in memory, which
// also shows that every failing run closes what it opened; the sweep runs with the help file's
// write-outs made at once and held back (with the memory of the program and
// with very little, so that every way of carrying them out is taken).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hardening/in_process_run.h"
#include "platform/faulty_file_system.h"
#include "platform/limited_file_system.h"
#include "support/allocation_faults.h"
#include "support/temp_dir.h"
#include "support/uncounted_file_system.h"

namespace kolt {
namespace {

using testing::AllocationCount;
using testing::FileExists;
using testing::MemoryRun;
using testing::ReadFileBytes;
using testing::RunDirectory;
using testing::RunInProcess;
using testing::RunOutcome;
using testing::UncountedFileSystem;
using testing::WriteFileBytes;
using FO = FileOperation;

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

bool HasMagic(const MemoryFileSystem& disk, const std::string& path) {
  std::optional<std::string> bytes = disk.Contents(path);
  return bytes && bytes->starts_with("FBHF");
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

struct WriteMode {
  const char* Name;
  HelpFileWrites Writes;
};

// Little memory: a few records and less than two buffers of new bytes, so
// that records are carried out because they do not fit, fix-ups fall below
// what is held, and runs of new bytes are cut; room for a few overwrites,
// so that some are kept past a carrying out and some wait for none, and
// spans short enough that some are read back and written whole, others not.
constexpr WriteBehind::Capacity kLittleMemory{.NewBytes = 1500,
                                              .KeptBytes = 24,
                                              .Records = 5,
                                              .OverwriteBytes = 16,
                                              .Overwrites = 4,
                                              .SpanBytes = 16};

void PrintTo(const WriteMode& mode, std::ostream* out) {
  *out << mode.Name;
}

const WriteMode kWriteModes[] = {
    {"Direct", kDirectHelpFileWrites},
    {"Deferred", HelpFileWrites{}},
    {"DeferredInLittleMemory", HelpFileWrites{.Capacity = kLittleMemory}},
};

class FaultSweepTest : public ::testing::TestWithParam<WriteMode> {
 protected:
  void SetUp() override {
    run_.Disk.Put(run_.Files.SourcePath, SweepSource());
    // The first run makes what a run makes once per process; the second is
    // the one every failing run is compared with.
    CompileCleanly();
    FaultyFileSystem counting(run_.Disk);
    RunOutcome clean = Compile(counting);
    ASSERT_EQ(clean.ExitCode, 0);
    ASSERT_EQ(clean.Printed, "");
    cleanHelpFile_ = run_.Disk.Contents(run_.Files.OutputPath).value_or("");
    ASSERT_TRUE(cleanHelpFile_.starts_with("FBHF"));
    cleanCalls_ = counting.CallLog();
  }

  void CompileCleanly() {
    FaultyFileSystem files(run_.Disk);
    Compile(files);
  }

  RunOutcome Compile(FileSystem& files, AllocationCount* allocations = nullptr,
                     std::int64_t failingAllocation = 0) {
    run_.Disk.Remove(run_.Files.OutputPath);
    return RunInProcess(run_.Files, files, allocations, failingAllocation, GetParam().Writes);
  }

  // What a failing run must leave: the source as it was, no help file
  // with a header, and no file open.
  void ExpectNothingFinishedAndSourceAlone() {
    EXPECT_EQ(run_.Disk.Contents(run_.Files.SourcePath), SweepSource());
    EXPECT_FALSE(HasMagic(run_.Disk, run_.Files.OutputPath))
        << "a failed run left a finished help file";
    EXPECT_EQ(run_.Disk.OpenCount(), 0u);
  }

  // The message a failing call must give, or none when the failure is no
  // error for the program.
  std::optional<std::string> ExpectedText(const FileCall& call, FaultKind kind) const {
    bool source = call.Path == run_.Files.SourcePath;
    std::string name = source ? run_.Files.SourceName : run_.Files.OutputName;
    switch (call.Operation) {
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

  MemoryRun run_;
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
  static const char* const kOperations[] = {"query", "open",   "create", "read",
                                            "write", "seek",   "size",   "truncate",
                                            "close", "remove", "rename"};
  static const char* const kKinds[] = {"refused", "short", "disk full"};
  return std::string(kOperations[static_cast<int>(call.Operation)]) + " #" +
         std::to_string(number) + " (" + kKinds[static_cast<int>(kind)] + ") on " + call.Path;
}

TEST_P(FaultSweepTest, TheSweepReachesEveryKindOfCall) {
  auto count = [&](FO operation) {
    return std::count_if(cleanCalls_.begin(), cleanCalls_.end(),
                         [&](const FileCall& call) { return call.Operation == operation; });
  };
  EXPECT_EQ(count(FO::kOpen), 1);
  EXPECT_EQ(count(FO::kCreate), 1);
  EXPECT_GE(count(FO::kRead), 2);  // the source, and the read that finds its end
  // Topics, patches, index and header; held back, at least the new bytes
  // and the header below them. Every positioned write seeks here.
  int writes = GetParam().Writes.Deferred ? 2 : 3;
  EXPECT_GE(count(FO::kWrite), writes);
  EXPECT_GE(count(FO::kSeek), writes);
  EXPECT_GE(count(FO::kSize), 2);  // the start and the header
  EXPECT_EQ(count(FO::kClose), 2);
}

// The disk in memory stands in for the real one: the same calls in the same
// order, the same allocations counted, the same help file.
TEST_P(FaultSweepTest, TheDiskInMemoryMeetsTheCallsAndAllocationsOfTheRealOne) {
  RunDirectory real;
  WriteFileBytes(real.Files.SourcePath, SweepSource());
  FaultyFileSystem counting;
  ASSERT_EQ(RunInProcess(real.Files, counting, nullptr, 0, GetParam().Writes).ExitCode, 0);
  EXPECT_EQ(ReadFileBytes(real.Files.OutputPath), cleanHelpFile_);
  auto operations = [](const std::vector<FileCall>& calls) {
    std::vector<FO> made;
    for (const FileCall& call : calls) made.push_back(call.Operation);
    return made;
  };
  EXPECT_EQ(operations(counting.CallLog()), operations(cleanCalls_));

  AllocationCount onDisk;
  ASSERT_EQ(RunInProcess(real.Files, PosixFileSystem(), &onDisk, 0, GetParam().Writes).ExitCode, 0);
  UncountedFileSystem inMemory(run_.Disk);
  AllocationCount clean;
  ASSERT_EQ(Compile(inMemory, &clean).ExitCode, 0);
  EXPECT_EQ(clean.Calls, onDisk.Calls);
}

TEST_P(FaultSweepTest, EveryFailingFileOperationEndsWithItsOneMessage) {
  std::map<FO, int> seen;
  bool createdBefore = false;
  for (const FileCall& call : cleanCalls_) {
    int number = ++seen[call.Operation];
    for (FaultKind kind : KindsFor(call.Operation)) {
      SCOPED_TRACE(Describe(call, number, kind));
      FaultyFileSystem files(run_.Disk);
      // A write (or the seek of a positioned write) that fails goes on
      // failing: when a merged write fails its records are written again,
      // and only a failure that lasts is one.
      files.Inject(
          Fault{.Operation = call.Operation,
                .Call = number,
                .Kind = kind,
                .LaterCallsToo = call.Operation == FO::kWrite || call.Operation == FO::kSeek});
      RunOutcome outcome = Compile(files);
      std::optional<std::string> text = ExpectedText(call, kind);
      if (!text) {
        EXPECT_EQ(outcome.ExitCode, 0);
        EXPECT_EQ(outcome.Printed, "");
        EXPECT_EQ(run_.Disk.Contents(run_.Files.OutputPath), cleanHelpFile_);
        EXPECT_EQ(run_.Disk.OpenCount(), 0u);
        continue;
      }
      EXPECT_EQ(outcome.ExitCode, 1);
      std::string location = createdBefore ? run_.Files.OutputName : "";
      EXPECT_TRUE(IsTheOneError(outcome.Printed, location, *text)) << outcome.Printed;
      ExpectNothingFinishedAndSourceAlone();
    }
    if (call.Operation == FO::kCreate) createdBefore = true;
  }
}

TEST_P(FaultSweepTest, AHelpFileThatCannotGoAfterAFailedCloseEndsWithTheSystemsCode) {
  auto outputClose = std::find_if(cleanCalls_.begin(), cleanCalls_.end(), [&](const FileCall& c) {
    return c.Operation == FO::kClose && c.Path == run_.Files.OutputPath;
  });
  ASSERT_NE(outputClose, cleanCalls_.end());
  int number = static_cast<int>(std::count_if(cleanCalls_.begin(), outputClose + 1,
                                              [](auto& c) { return c.Operation == FO::kClose; }));
  FaultyFileSystem files(run_.Disk);
  files.Inject(Fault{.Operation = FO::kClose, .Call = number});
  files.Inject(Fault{.Operation = FO::kRemove, .Call = 1, .Error = EACCES});
  RunOutcome outcome = Compile(files);
  EXPECT_EQ(outcome.ExitCode, EACCES);
  EXPECT_TRUE(IsTheOneError(outcome.Printed, "OUT.HLP", "Error encountered in file OUT.HLP"))
      << outcome.Printed;
  EXPECT_EQ(files.Calls(FO::kRemove), 1);
}

TEST_P(FaultSweepTest, EveryFailingAllocationEndsWithOutOfMemory) {
  // The disk's own allocations are not the run's.
  UncountedFileSystem files(run_.Disk);
  AllocationCount clean;
  ASSERT_EQ(Compile(files, &clean).ExitCode, 0);
  ASSERT_GT(clean.Calls, 10);
  for (std::int64_t n = 1; n <= clean.Calls; ++n) {
    SCOPED_TRACE("allocation #" + std::to_string(n) + " of " + std::to_string(clean.Calls));
    AllocationCount failing;
    RunOutcome outcome = Compile(files, &failing, n);
    ASSERT_TRUE(failing.Failed);
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Printed, "Error: Out of memory.\r\n");
    ExpectNothingFinishedAndSourceAlone();
  }
}

// What a run leaves that anyone can see: what it printed, its exit code and
// the help file's bytes (none: no file).
struct Observed {
  RunOutcome Outcome;
  std::optional<std::string> HelpFile;
};

bool operator==(const Observed& a, const Observed& b) {
  return a.Outcome.ExitCode == b.Outcome.ExitCode && a.Outcome.Printed == b.Outcome.Printed &&
         a.HelpFile == b.HelpFile;
}

std::ostream& operator<<(std::ostream& out, const Observed& observed) {
  out << "exit " << observed.Outcome.ExitCode << ", printed \"" << observed.Outcome.Printed
      << "\", ";
  if (!observed.HelpFile) return out << "no help file";
  return out << "help file of " << observed.HelpFile->size() << " bytes:\n"
             << testing::HexDump(*observed.HelpFile);
}

// Forward references, resolved many buffers after they were written, and
// one never resolved: the run patches back across the whole file and warns
// at the end.
const std::string& ForwardReferenceSource() {
  static const std::string source = [] {
    std::string text;
    for (int topic = 1; topic <= 6; ++topic) {
      text += ".topic T" + std::to_string(topic) + "\r\n";
      text += Filler("Words of the topic to fill a buffer.", 5 + topic);
      text += "Later {T6}, {T" + std::to_string(topic % 6 + 1) + "}, {last:T6} and {T5}.\r\n";
      if (topic == 3) text += "Never {Nowhere}.\r\n";
    }
    return text;
  }();
  return source;
}

// The same faults met with the write-outs made at once and held back: every
// message, exit code and byte left on disk agrees.
class DeferredWritesAgreeTest : public ::testing::Test {
 protected:
  Observed Compile(const std::string& source, FileSystem& files, HelpFileWrites writes,
                   AllocationCount* allocations = nullptr, std::int64_t failingAllocation = 0) {
    if (source != written_) run_.Disk.Put(run_.Files.SourcePath, written_ = source);
    run_.Disk.Remove(run_.Files.OutputPath);
    Observed observed;
    observed.Outcome = RunInProcess(run_.Files, files, allocations, failingAllocation, writes);
    observed.HelpFile = run_.Disk.Contents(run_.Files.OutputPath);
    EXPECT_EQ(run_.Disk.Contents(run_.Files.SourcePath), source);
    EXPECT_EQ(run_.Disk.OpenCount(), 0u);
    return observed;
  }

  std::string written_;

  // Runs `makeFiles`'s file system in every mode; the deferred ones must
  // leave what the direct one leaves.
  template <typename MakeFiles>
  Observed ExpectAgreement(const std::string& source, MakeFiles makeFiles) {
    auto direct = makeFiles();
    Observed expected = Compile(source, *direct, kDirectHelpFileWrites);
    for (const WriteMode& mode : kWriteModes) {
      if (!mode.Writes.Deferred) continue;
      SCOPED_TRACE(mode.Name);
      auto files = makeFiles();
      EXPECT_EQ(Compile(source, *files, mode.Writes), expected);
    }
    return expected;
  }

  MemoryRun run_;
};

TEST_F(DeferredWritesAgreeTest, WhereverTheSpaceEndsOrAWriteIsRefused) {
  for (const std::string* source : {&SweepSource(), &ForwardReferenceSource()}) {
    FaultyFileSystem counting(run_.Disk);
    Observed clean = Compile(*source, counting, kDirectHelpFileWrites);
    ASSERT_EQ(clean.Outcome.ExitCode, 0);
    ASSERT_TRUE(clean.HelpFile.has_value());
    const auto size = static_cast<std::int64_t>(clean.HelpFile->size());
    int failed = 0;
    for (WriteLimit limit : {WriteLimit::kSpaceEndsAt, WriteLimit::kRefusedAt}) {
      // Every offset where the space may end; every few for a refusal, which
      // takes the same way through the stream wherever it falls in a record.
      const std::int64_t step = limit == WriteLimit::kSpaceEndsAt ? 1 : 5;
      for (std::int64_t offset = 0; offset <= size; offset += step) {
        SCOPED_TRACE((limit == WriteLimit::kSpaceEndsAt ? "space ends at " : "refused at ") +
                     std::to_string(offset) + " of " + std::to_string(size));
        Observed expected = ExpectAgreement(*source, [&] {
          return std::make_unique<LimitedFileSystem>(run_.Files.OutputPath, limit, offset,
                                                     run_.Disk);
        });
        if (expected.Outcome.ExitCode != 0) ++failed;
      }
      // Space that ends with the file is enough.
      if (limit == WriteLimit::kSpaceEndsAt) {
        EXPECT_EQ(Compile(*source,
                          *std::make_unique<LimitedFileSystem>(run_.Files.OutputPath, limit, size,
                                                               run_.Disk),
                          HelpFileWrites{}),
                  clean);
      }
    }
    // Every offset inside the file fails a write, in both ways.
    EXPECT_EQ(failed, size + (size + 4) / 5);
  }
}

TEST_F(DeferredWritesAgreeTest, UnderEveryFailingCallThatIsNoWrite) {
  FaultyFileSystem counting(run_.Disk);
  ASSERT_EQ(Compile(ForwardReferenceSource(), counting, kDirectHelpFileWrites).Outcome.ExitCode, 0);
  std::map<FO, int> seen;
  for (const FileCall& call : counting.CallLog()) {
    int number = ++seen[call.Operation];
    // Writes fail by where they fall (above); positioned writes seek.
    if (call.Operation == FO::kWrite || call.Operation == FO::kSeek) continue;
    for (FaultKind kind : KindsFor(call.Operation)) {
      SCOPED_TRACE(Describe(call, number, kind));
      ExpectAgreement(ForwardReferenceSource(), [&] {
        auto files = std::make_unique<FaultyFileSystem>(run_.Disk);
        files->Inject(Fault{.Operation = call.Operation, .Call = number, .Kind = kind});
        return files;
      });
    }
  }
}

TEST_F(DeferredWritesAgreeTest, WhereverMemoryRunsOut) {
  UncountedFileSystem files(run_.Disk);
  AllocationCount direct;
  ASSERT_EQ(
      Compile(ForwardReferenceSource(), files, kDirectHelpFileWrites, &direct).Outcome.ExitCode, 0);
  // Holding write-outs takes no memory that the run counts, and none at all
  // while it runs.
  for (const WriteMode& mode : kWriteModes) {
    AllocationCount deferred;
    Compile(ForwardReferenceSource(), files, mode.Writes, &deferred);
    EXPECT_EQ(deferred.Calls, direct.Calls) << mode.Name;
  }
  for (std::int64_t n = 1; n <= direct.Calls; ++n) {
    SCOPED_TRACE("allocation #" + std::to_string(n));
    AllocationCount failing;
    Observed expected =
        Compile(ForwardReferenceSource(), files, kDirectHelpFileWrites, &failing, n);
    EXPECT_TRUE(expected.Outcome.Printed.ends_with("Error: Out of memory.\r\n"));
    for (const WriteMode& mode : kWriteModes) {
      SCOPED_TRACE(mode.Name);
      EXPECT_EQ(Compile(ForwardReferenceSource(), files, mode.Writes, &failing, n), expected);
    }
  }
}

// Passes every call on, and sends the run a stop signal (SIGINT, as Ctrl-C
// would, or SIGTERM or SIGHUP) right after the chosen one, counting every
// call of the source and the help file.
class InterruptingFileSystem : public FaultyFileSystem {
 public:
  InterruptingFileSystem(int interruptAfter, int signal)
      : interruptAfter_(interruptAfter), signal_(signal) {}

  Result<FileHandle> OpenRead(const std::string& path) override {
    return After(FaultyFileSystem::OpenRead(path));
  }
  Result<FileHandle> Create(const std::string& path) override {
    return After(FaultyFileSystem::Create(path));
  }
  IoResult Read(FileHandle file, std::span<std::byte> into) override {
    return After(FaultyFileSystem::Read(file, into));
  }
  IoResult Write(FileHandle file, std::span<const std::byte> from) override {
    return After(FaultyFileSystem::Write(file, from));
  }
  IoResult Seek(FileHandle file, std::int32_t position) override {
    return After(FaultyFileSystem::Seek(file, position));
  }
  IoResult Size(FileHandle file, std::int32_t& size) override {
    return After(FaultyFileSystem::Size(file, size));
  }
  IoResult Truncate(FileHandle file) override { return After(FaultyFileSystem::Truncate(file)); }
  IoResult Close(FileHandle file) override { return After(FaultyFileSystem::Close(file)); }

  int calls() const { return calls_; }

 private:
  template <typename Answer>
  Answer After(Answer result) {
    if (++calls_ == interruptAfter_) ::raise(signal_);
    return result;
  }

  int interruptAfter_;
  int signal_;
  int calls_ = 0;
};

// How a child process ended, as its parent sees it.
std::string Ending(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// What a run left that got `signal` after its `interruptAfter`-th file call
// (0: never), run in a child process, whose signal handlers end it.
struct Interrupted {
  std::string Ending;
  std::optional<std::string> HelpFile;
};

Interrupted RunInterrupted(const RunFiles& files, int interruptAfter, int signal,
                           HelpFileWrites writes) {
  std::remove(files.OutputPath.c_str());
  pid_t child = ::fork();
  if (child == 0) {
    InterruptingFileSystem interrupting(interruptAfter, signal);
    RunOutcome outcome =
        RunInProcess(files, interrupting, nullptr, testing::AllocationFaults::kNone, writes);
    ::_exit(outcome.ExitCode == 0 ? 0 : 1);
  }
  Interrupted interrupted;
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return interrupted;
  interrupted.Ending = Ending(status);
  if (FileExists(files.OutputPath)) interrupted.HelpFile = ReadFileBytes(files.OutputPath);
  return interrupted;
}

int CallsOfARun(const RunFiles& files, HelpFileWrites writes) {
  InterruptingFileSystem counting(0, SIGINT);
  EXPECT_EQ(
      RunInProcess(files, counting, nullptr, testing::AllocationFaults::kNone, writes).ExitCode, 0);
  return counting.calls();
}

// The signals that stop a run at once, and how the run ends by each: Ctrl-C
// with 255, the others killed by the signal, as by its default action.
struct StopSignal {
  int Signal;
  const char* Name;
  std::string Ending;
};
const StopSignal kStopSignals[] = {
    {SIGINT, "SIGINT", "exit code 255"},
    {SIGTERM, "SIGTERM", "killed by signal " + std::to_string(SIGTERM)},
    {SIGHUP, "SIGHUP", "killed by signal " + std::to_string(SIGHUP)},
};

// A stop signal ends the run at once wherever it comes: with the write-outs
// held back (and overwrites kept past a carrying out) the help file it
// leaves is still what writing each write-out at once leaves at some point,
// that is what the write-outs up to some point make.
TEST_F(DeferredWritesAgreeTest, AnInterruptAnywhereLeavesWhatTheWriteOutsUpToSomePointMake) {
  // On the real disk, in child processes: the handlers end the run with the
  // system's own calls on the files it has open.
  RunDirectory real;
  for (const std::string* source : {&SweepSource(), &ForwardReferenceSource()}) {
    WriteFileBytes(real.Files.SourcePath, *source);
    for (const StopSignal& stop : kStopSignals) {
      SCOPED_TRACE(stop.Name);
      // What the direct stream leaves, stopped after each of its calls.
      std::set<std::optional<std::string>> prefixes;
      const int directCalls = CallsOfARun(real.Files, kDirectHelpFileWrites);
      for (int after = 1; after <= directCalls; ++after) {
        Interrupted interrupted =
            RunInterrupted(real.Files, after, stop.Signal, kDirectHelpFileWrites);
        ASSERT_EQ(interrupted.Ending, stop.Ending) << "direct, after call " << after;
        prefixes.insert(interrupted.HelpFile);
      }
      ASSERT_GT(prefixes.size(), 4u);
      for (const WriteMode& mode : kWriteModes) {
        if (!mode.Writes.Deferred) continue;
        SCOPED_TRACE(mode.Name);
        std::set<std::optional<std::string>> left;
        const int calls = CallsOfARun(real.Files, mode.Writes);
        for (int after = 1; after <= calls; ++after) {
          SCOPED_TRACE("stopped after call " + std::to_string(after) + " of " +
                       std::to_string(calls));
          Interrupted interrupted = RunInterrupted(real.Files, after, stop.Signal, mode.Writes);
          ASSERT_EQ(interrupted.Ending, stop.Ending);
          EXPECT_EQ(prefixes.count(interrupted.HelpFile), 1u)
              << (interrupted.HelpFile ? testing::HexDump(*interrupted.HelpFile) : "no help file");
          left.insert(interrupted.HelpFile);
        }
        // Some of the states between the first and the last were met.
        EXPECT_GT(left.size(), 2u);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WriteModes, FaultSweepTest, ::testing::ValuesIn(kWriteModes),
                         [](const auto& mode) { return std::string(mode.param.Name); });

}  // namespace
}  // namespace kolt
