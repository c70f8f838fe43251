// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// A source compiled in memory: its warnings as kolt prints them, and a
// refusal whose message is kolt's error line alone, so that the tools
// quote it as it stands instead of cutting its line end off.

#include "compiler/memory_compile.h"

#include <gtest/gtest.h>

#include <string>

namespace kolt {
namespace {

TEST(MemoryCompileTest, WarningsAreKoltsLinesAndARefusalIsItsErrorLine) {
  struct Case {
    const char* Name;
    std::string Source;
    bool Compiles;
    std::string Messages;  // the warnings, or the refusal's message
  };
  const Case cases[] = {
      {"no messages", ".topic A\r\ntext\r\n", true, ""},
      {"two undefined names", ".topic A\r\nsee {x:Nowhere}\r\n.topic B\r\nsee {y:Never}\r\n", true,
       "Warning: W.HLP(2): Topic referenced but not defined: \"Never\"\r\n"
       "Warning: W.HLP(2): Topic referenced but not defined: \"Nowhere\"\r\n"},
      {"no header", ".topix A\r\n", false, "Error: W.HLP(1): TOPIC expected"},
      {"a name defined twice", ".topic A\r\nsee {x:Nowhere}\r\n.topic A\r\n", false,
       "Error: W.HLP(3): Redefinition of A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Result<CompiledHelp> compiled = CompileInMemory(c.Source, "W.HLP");
    ASSERT_EQ(compiled.Ok(), c.Compiles);
    if (c.Compiles) {
      EXPECT_EQ(compiled.Value().Warnings, c.Messages);
      EXPECT_EQ(compiled.Value().Bytes.substr(0, 4), "FBHF");
    } else {
      EXPECT_EQ(compiled.Error().Code, StatusCode::kRejected);
      EXPECT_EQ(compiled.Error().Message, c.Messages);
    }
  }
}

}  // namespace
}  // namespace kolt
