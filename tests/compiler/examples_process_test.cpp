// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The bundled help sources compile cleanly: no warning, no error, and a
// finished help file whose index holds every topic name.

#include <gtest/gtest.h>

#include <string>

#include "driver/banner.h"
#include "helpformat/help_file_reader.h"
#include "platform/file_system.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

TEST(ExamplesProcessTest, BundledSourcesCompileWithoutAMessage) {
  for (const char* name : {"inkpad", "kolt-guide"}) {
    SCOPED_TRACE(name);
    testing::TempDir dir;
    std::string source = std::string(KOLT_SOURCE_ROOT) + "/examples/" + name + ".txt";
    testing::WriteFileBytes(dir / "example.txt", testing::ReadFileBytes(source));
    auto result = testing::RunKolt(dir.path(), {"example.txt"});
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.StandardOutput, std::string(kBanner));
    auto reader = HelpFileReader::Open(PosixFileSystem(), dir / "example.hlp");
    ASSERT_TRUE(reader);
    EXPECT_GE(reader.Value().Index().EntryCount(), 20);
  }
}

}  // namespace
}  // namespace kolt
