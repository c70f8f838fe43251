// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The system's file size limit met by every program that writes a file,
// with SIGXFSZ at its default as a user's shell leaves it: the program
// reports the failed write and exits with its failure code instead of being
// ended by the signal.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/little_endian.h"
#include "driver/banner.h"
#include "hardening/in_process_run.h"
#include "helpformat/help_file_format.h"
#include "platform/limited_file_system.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::FileExists;
using testing::ProcessOptions;
using testing::ReadFileBytes;
using testing::WriteFileBytes;

// Enough topics that the index record is longer than 1 KiB, with forward
// references to patch.
std::string LargeSource() {
  std::string source;
  for (int topic = 0; topic < 200; ++topic) {
    source += ".topic T" + std::to_string(topic) + "\r\n";
    source += "Text of topic " + std::to_string(topic) + ", see {T" +
              std::to_string((topic + 1) % 200) + "}.\r\n\r\n";
  }
  return source;
}

// The program under `prlimit --fsize=limit`, started through a shell that
// leaves every signal as the test's process runner set it (at its default).
ProcessOptions UnderLimit(std::int64_t limit, std::string program,
                          std::vector<std::string> arguments, const std::string& directory,
                          const std::string& standardOutputFile = "") {
  ProcessOptions options;
  options.Program = "/bin/sh";
  std::string redirect = standardOutputFile.empty() ? "" : " > " + standardOutputFile;
  options.Arguments = {
      "-c", "exec prlimit --fsize=" + std::to_string(limit) + " \"$0\" \"$@\"" + redirect,
      std::move(program)};
  for (std::string& argument : arguments) options.Arguments.push_back(std::move(argument));
  options.WorkingDirectory = directory;
  return options;
}

std::int32_t IndexPosition(const std::string& helpFile) {
  return static_cast<std::int32_t>(DecodeFixed32(
      reinterpret_cast<const unsigned char*>(helpFile.data() + kHeaderIndexPositionOffset)));
}

// kolt reports "Disk full encountered writting file" and leaves the bytes
// that a run in process leaves when the disk's space ends at the limit and
// each write-out is made at once.
TEST(FileSizeLimitProcessTest, KoltReportsAFullDiskAtEveryLimit) {
  const std::string source = LargeSource();
  testing::RunDirectory clean;
  WriteFileBytes(clean.Files.SourcePath, source);
  ASSERT_EQ(testing::RunKolt(clean.Dir.path(), {"source.txt", "out.hlp"}).ExitCode, 0);
  const std::string whole = ReadFileBytes(clean.Files.OutputPath);
  const std::int64_t index = IndexPosition(whole);
  ASSERT_GT(static_cast<std::int64_t>(whole.size()), index + 1024);

  for (std::int64_t limit : {std::int64_t{0}, std::int64_t{1}, std::int64_t{11}, std::int64_t{12},
                             std::int64_t{24}, index, index + 1024}) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    testing::MemoryRun inMemory;
    inMemory.Disk.Put(inMemory.Files.SourcePath, source);
    LimitedFileSystem files(inMemory.Files.OutputPath, WriteLimit::kSpaceEndsAt, limit,
                            inMemory.Disk);
    testing::RunOutcome direct = testing::RunInProcess(
        inMemory.Files, files, nullptr, testing::AllocationFaults::kNone, kDirectHelpFileWrites);
    std::optional<std::string> directLeft = inMemory.Disk.Contents(inMemory.Files.OutputPath);
    bool directLeftFile = directLeft.has_value();
    std::string directFile = directLeft.value_or("");
    ASSERT_EQ(direct.ExitCode, 1);
    EXPECT_NE(direct.Printed.find("Disk full encountered writting file OUT.HLP"), std::string::npos)
        << direct.Printed;

    testing::RunDirectory run;
    WriteFileBytes(run.Files.SourcePath, source);
    auto result = testing::RunProcess(
        UnderLimit(limit, KOLT_BINARY, {"source.txt", "out.hlp"}, run.Dir.path()));
    EXPECT_EQ(result.Signal, 0);
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_EQ(result.StandardError, "");
    EXPECT_EQ(result.StandardOutput, std::string(kBanner) + direct.Printed);
    ASSERT_EQ(FileExists(run.Files.OutputPath), directLeftFile);
    if (directLeftFile) {
      EXPECT_EQ(testing::HexDump(ReadFileBytes(run.Files.OutputPath)),
                testing::HexDump(directFile));
    }
  }
}

struct ToolCase {
  const char* What;
  const char* Program;
  std::vector<std::string> Arguments;  // the help file is HELP.HLP, its source HELP.TXT
  const char* Output;                  // what the tool writes
  bool ToStandardOutput;               // through the shell's redirection, else -o
  bool GivesSystemReason;              // kolt-export says only that it cannot write
};

// Every tool that writes a file fails with its reason and its failure code;
// one whose output is staged leaves nothing at the output's name.
TEST(FileSizeLimitProcessTest, EveryToolReportsAFileItCouldNotWrite) {
  const std::string source = LargeSource();
  const std::vector<ToolCase> cases = {
      {"kolt-symbols -o", KOLT_SYMBOLS_BINARY, {"HELP.TXT", "-o", "out.h"}, "out.h", false, true},
      {"kolt-export -o",
       KOLT_EXPORT_BINARY,
       {"HELP.HLP", "--to", "markdown", "-o", "out.md"},
       "out.md",
       false,
       false},
      {"kolt-dump into a file", KOLT_DUMP_BINARY, {"HELP.HLP"}, "out.txt", true, true},
      {"kolt-check into a file", KOLT_CHECK_BINARY, {"HELP.TXT"}, "out.txt", true, true},
  };
  for (const ToolCase& tool : cases) {
    for (std::int64_t limit : {0, 1, 11, 12, 24}) {
      SCOPED_TRACE(std::string(tool.What) + " under the limit " + std::to_string(limit));
      testing::TempDir dir;
      WriteFileBytes(dir / "HELP.TXT", source);
      ASSERT_EQ(testing::RunKolt(dir.path(), {"HELP.TXT", "HELP.HLP"}).ExitCode, 0);
      // kolt-check finds nothing wrong in this source and says so on one
      // short line; give it something to report at length.
      if (std::string(tool.Program) == KOLT_CHECK_BINARY) {
        WriteFileBytes(dir / "HELP.TXT", source + ".topic T0\r\nagain\r\n");
      }
      auto result = testing::RunProcess(UnderLimit(limit, tool.Program, tool.Arguments, dir.path(),
                                                   tool.ToStandardOutput ? tool.Output : ""));
      EXPECT_EQ(result.Signal, 0);
      EXPECT_NE(result.ExitCode, 0);
      EXPECT_NE(result.StandardError, "");
      if (tool.GivesSystemReason) {
        EXPECT_NE(result.StandardError.find("File too large"), std::string::npos)
            << result.StandardError;
      }
      if (!tool.ToStandardOutput) {
        EXPECT_FALSE(FileExists(dir / tool.Output));
      }
    }
  }
}

}  // namespace
}  // namespace kolt
