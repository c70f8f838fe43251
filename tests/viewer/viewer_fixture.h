// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_VIEWER_VIEWER_FIXTURE_H_
#define KOLT_TESTS_VIEWER_VIEWER_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt::testing {

// The name, inside the directory, of the help file made from
// tests/data/viewer/viewer_fixture.txt by the real kolt. Its topics:
// 10 (also named Contents) with cross-references to 20 and to an undefined name, 20
// with text in code page 437 and UTF-8 and a cross-reference back, 30.
inline std::string CompileViewerFixture(const TempDir& dir) {
  WriteFileBytes(dir / "fixture.txt",
                 ReadFileBytes(std::string(KOLT_TEST_DATA) + "/viewer/viewer_fixture.txt"));
  ProcessResult result = RunKolt(dir.path(), {"fixture.txt", "fixture.hlp"});
  EXPECT_EQ(result.ExitCode, 0) << result.StandardOutput;
  return "fixture.hlp";
}

}  // namespace kolt::testing

#endif  // KOLT_TESTS_VIEWER_VIEWER_FIXTURE_H_
