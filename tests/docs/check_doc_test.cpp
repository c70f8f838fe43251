// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// docs/kolt-check.md against kolt-check itself: its examples are what the
// tool prints for the guide fixture, and its table of checks is the tool's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docs/markdown_document.h"
#include "support/process_runner.h"

namespace kolt {
namespace {

namespace docs = testing::docs;

std::string CheckGuide(const std::vector<std::string>& options) {
  testing::ProcessOptions run;
  run.Program = KOLT_CHECK_BINARY;
  run.Arguments = options;
  run.Arguments.push_back("guide.txt");
  run.WorkingDirectory = std::string(KOLT_TEST_DATA) + "/check";
  return testing::RunProcess(run).StandardOutput;
}

TEST(CheckDocTest, ExamplesAreWhatTheToolPrintsForTheGuide) {
  std::string document = docs::ReadSourceFile("docs/kolt-check.md");
  std::vector<docs::FencedBlock> text =
      docs::FencedBlocks(docs::Section(document, "Output"), "text");
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].Body, CheckGuide({}));
  std::vector<docs::FencedBlock> json =
      docs::FencedBlocks(docs::Section(document, "The JSON document"), "json");
  ASSERT_EQ(json.size(), 1u);
  EXPECT_EQ(json[0].Body, CheckGuide({"--format", "json"}));
  std::vector<docs::FencedBlock> diff =
      docs::FencedBlocks(docs::Section(document, "Fixes"), "diff");
  ASSERT_EQ(diff.size(), 1u);
  // The guide's lines end in CR LF; the document shows them without the CR.
  std::string printed = CheckGuide({"--fix", "--dry-run"});
  std::erase(printed, '\r');
  EXPECT_EQ(diff[0].Body, printed);
}

TEST(CheckDocTest, TheTableOfChecksIsTheToolsList) {
  std::string document = docs::ReadSourceFile("docs/kolt-check.md");
  std::vector<std::vector<docs::TableRow>> tables = docs::Tables(docs::Section(document, "Checks"));
  ASSERT_EQ(tables.size(), 1u);
  std::string listed;
  for (const docs::TableRow& row : tables[0]) {
    ASSERT_EQ(row.size(), 4u);
    std::string id = row[0].substr(1, row[0].size() - 2);  // inside its backquotes
    listed += id + "  " + row[1] + "  " + row[2] + "  " + row[3] + "\n";
  }
  testing::ProcessOptions run;
  run.Program = KOLT_CHECK_BINARY;
  run.Arguments = {"--list-checks"};
  EXPECT_EQ(listed, testing::RunProcess(run).StandardOutput);
}

}  // namespace
}  // namespace kolt
