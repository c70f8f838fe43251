// kolt-symbols in the process, on a file system that fails.

#include "symbols/symbols_command.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::Fault;
using testing::FaultKind;
using testing::FaultyFileSystem;
using testing::FileExists;
using testing::FileOperation;
using testing::TempDir;
using testing::WriteFileBytes;

// A header small enough to wait in the stream's buffer until it is closed,
// and one that fills the buffer and is written out while it is written.
TEST(SymbolsCommandTest, AHeaderThatCouldNotBeWrittenIsDeleted) {
  std::string manyTopics;
  for (int i = 0; i < 1000; ++i) manyTopics += ".topic Topic" + std::to_string(i) + "\r\n";
  for (const std::string& source : {std::string(".topic Intro\r\nText.\r\n"), manyTopics}) {
    TempDir dir;
    WriteFileBytes(dir / "help.txt", source);
    std::string sourcePath = dir / "help.txt";
    std::string output = dir / "help.h";
    FaultyFileSystem fileSystem;
    fileSystem.Inject(Fault{FileOperation::kWrite, 1, FaultKind::kDiskFull});
    CapturingConsole console;
    std::vector<std::string_view> arguments = {sourcePath, "-o", output};
    EXPECT_EQ(RunSymbolsCommand(arguments, console, fileSystem), kSymbolsExitFailed);
    EXPECT_EQ(console.text(),
              "Error: " + output + " Disk full encountered writting file " + output);
    EXPECT_FALSE(FileExists(output));
  }
}

}  // namespace
}  // namespace kolt
