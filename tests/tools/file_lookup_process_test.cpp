// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Which file a name on the command line reaches, for every program, on a
// file system that tells capitals from small letters: as typed, then with
// the default extension, then upper-cased as the messages show it, then
// with every part of the path matched without letter case.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::TempDir;
using testing::WriteFileBytes;

struct Tool {
  std::string Binary;
  std::string Extension;  // the default one, in small letters
  // What the tool says of a file that holds a bad source line: it names
  // the file it found.
  std::string Said(const std::string& path) const {
    if (Extension == ".txt") return "kolt-symbols: " + path + ": line 1: TOPIC expected\n";
    std::string tool = Binary == KOLT_DUMP_BINARY ? "kolt-dump" : "kolt-view";
    return tool + ": " + path + ": Not a help file.\n";
  }
};

const Tool kTools[] = {
    {KOLT_DUMP_BINARY, ".hlp"},
    {KOLT_VIEW_BINARY, ".hlp"},
    {KOLT_SYMBOLS_BINARY, ".txt"},
};

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// "@" stands for the default extension in small letters, "#" for it in
// capitals, "%" for it as ".Ext".
std::string Expand(std::string text, const std::string& extension) {
  std::string mixed = "." + Upper(extension.substr(1, 1)) + extension.substr(2);
  for (auto [mark, with] :
       {std::pair{'@', extension}, std::pair{'#', Upper(extension)}, std::pair{'%', mixed}}) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
      text.replace(at, 1, with);
    }
  }
  return text;
}

struct LookupCase {
  std::string Typed;
  std::vector<std::string> OnDisk;
  std::string Found;
};

const LookupCase kCases[] = {
    {"hello", {"hello"}, "hello"},
    {"hello", {"hello@"}, "hello@"},
    {"hello", {"hello", "hello@"}, "hello"},
    {"HELLO", {"HELLO#", "HELLO@"}, "HELLO#"},
    {"hello", {"HELLO#"}, "HELLO#"},
    {"hello", {"Hello%"}, "Hello%"},
    {"hello", {"HELLO#", "Hello%"}, "HELLO#"},
    {"hello@", {"HELLO#"}, "HELLO#"},
    {"sub/a", {"SUB/A#"}, "SUB/A#"},
    {"sub/a", {"Sub/a@"}, "Sub/a@"},
    {"sub/a@", {"SUB/a@", "sub/A#"}, "sub/A#"},
    {"Sub/X/b", {"SUB/x/B#"}, "SUB/x/B#"},
    {"nothere", {"hello@"}, "nothere"},
};

void MakeFiles(const TempDir& dir, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    std::string path = dir.path();
    for (std::size_t slash = file.find('/'); slash != std::string::npos;
         slash = file.find('/', slash + 1)) {
      ::mkdir((path + "/" + file.substr(0, slash)).c_str(), 0755);
    }
    WriteFileBytes(dir / file, ".tpic bad\r\n");
  }
}

TEST(FileLookupProcessTest, EveryToolFindsTheFirstNameThatExists) {
  for (const Tool& tool : kTools) {
    for (const LookupCase& c : kCases) {
      std::string typed = Expand(c.Typed, tool.Extension);
      std::vector<std::string> onDisk;
      for (const std::string& file : c.OnDisk) onDisk.push_back(Expand(file, tool.Extension));
      std::string found = Expand(c.Found, tool.Extension);
      SCOPED_TRACE(tool.Binary + " " + typed + " finds " + found);
      TempDir dir;
      MakeFiles(dir, onDisk);
      ProcessOptions options;
      options.Program = tool.Binary;
      options.Arguments = {typed};
      options.WorkingDirectory = dir.path();
      ProcessResult result = testing::RunProcess(options);
      if (found == "nothere") {
        EXPECT_NE(result.StandardError.find("nothere: "), std::string::npos)
            << result.StandardError;
      } else {
        EXPECT_EQ(result.StandardError, tool.Said(found));
      }
    }
  }
}

// kolt's names, messages and exit codes are its own; only the file found
// for a path typed in other letters changes.
TEST(FileLookupProcessTest, KoltFindsAPathWhoseDirectoryIsInCapitals) {
  TempDir dir;
  ::mkdir((dir / "SUB").c_str(), 0755);
  WriteFileBytes(dir / "SUB/A.TXT", ".topic Intro\r\nHello.\r\n");
  ProcessResult result = testing::RunKolt(dir.path(), {"sub/a"});
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  EXPECT_TRUE(testing::FileExists(dir / "SUB/A.HLP"));

  ProcessResult missing = testing::RunKolt(dir.path(), {"sub/b"});
  EXPECT_EQ(missing.ExitCode, 1);
  EXPECT_TRUE(missing.StandardOutput.ends_with("Error:  File not found: \"SUB/B.TXT\""))
      << missing.StandardOutput;
}

}  // namespace
}  // namespace kolt
