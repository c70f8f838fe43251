// The built kolt, run as a user runs it: standard output and the exit code
// are compared byte for byte, and the working directory is checked for files
// left behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/golden.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::MatchesGolden;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::RunKolt;
using testing::TempDir;

std::vector<std::string> FilesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

struct DriverCase {
  std::vector<std::string> arguments;
  std::string golden;
  int exitCode;
};

std::string Describe(const std::vector<std::string>& arguments) {
  std::string text = "kolt";
  for (const std::string& argument : arguments) text += " " + argument;
  return text;
}

TEST(DriverProcessTest, SyntaxAndMissingSourceTouchNoFile) {
  const DriverCase cases[] = {
      {{}, "driver/syntax.out", 0},
      {{"/?"}, "driver/syntax.out", 0},
      {{"/?", "x"}, "driver/syntax.out", 0},
      {{"x", "/?"}, "driver/not_found_x.out", 1},
      {{"nothere"}, "driver/not_found_nothere.out", 1},
      {{"nothere", "out", "/?"}, "driver/not_found_nothere.out", 1},
  };
  for (const DriverCase& c : cases) {
    TempDir dir;
    ProcessResult result = RunKolt(dir.path(), c.arguments);
    SCOPED_TRACE(Describe(c.arguments));
    EXPECT_TRUE(MatchesGolden(result.standardOutput, c.golden));
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.standardError, "");
    EXPECT_TRUE(FilesIn(dir.path()).empty());
  }
}

TEST(DriverProcessTest, TheMissingSourceIsShownByItsDerivedName) {
  const std::pair<std::string, std::string> cases[] = {
      {"readme", "README.TXT"},
      {"docs\\guide.src", "DOCS\\GUIDE.SRC"},
      {"d:\\help\\verylongname", "D:\\HELP\\VERYLONG.TXT"},
      {"verylongname.text", "VERYLONGNAME.TEXT"},
      {"a.b.c", "A.B.C"},
      {"dir.x\\file", "DIR.X\\FILE.TXT"},
      {"name.", "NAME."},
      {"docs/Guide.src", "DOCS/GUIDE.SRC"},
      {std::string(100, 'a'), "AAAAAAAA.TXT"},
  };
  std::string banner = testing::ReadFileBytes(testing::GoldenPath("driver/banner.out"));
  for (const auto& [argument, shown] : cases) {
    TempDir dir;
    ProcessResult result = RunKolt(dir.path(), {argument});
    EXPECT_EQ(result.standardOutput, banner + "Error:  File not found: \"" + shown + "\"");
    EXPECT_EQ(result.exitCode, 1) << argument;
  }
}

TEST(DriverProcessTest, APresentSourceIsHandedToTheRun) {
  TempDir dir;
  testing::WriteFileBytes(dir / "readme.txt", "");
  ProcessResult result = RunKolt(dir.path(), {"readme"});
  EXPECT_TRUE(MatchesGolden(result.standardOutput, "driver/banner.out"));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardError, "");
}

TEST(DriverProcessTest, AClosedStandardOutputDoesNotEndTheProgram) {
  TempDir dir;
  ProcessOptions options;
  options.workingDirectory = dir.path();
  options.brokenStandardOutput = true;
  ProcessResult result = testing::RunProcess(options);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 0);
}

}  // namespace
}  // namespace kolt
