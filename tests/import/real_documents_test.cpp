// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Real Markdown through kolt-import: the project's own documents and the
// .md files that installed Debian packages ship with their documentation.
// Each must import, compile without a message, check clean (a link that
// leads nowhere is counted, a TAB is what the Markdown holds), give the same
// help file through --to help, and come back the same through kolt-export.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "import/import_testing.h"

namespace kolt::testing {
namespace {

struct Findings {
  std::string Problem;  // empty: none
  int Dangling = 0;
};

int CountOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

Findings ImportThrough(const std::string& markdown) {
  TempDir dir;
  std::filesystem::copy_file(markdown, dir / "doc.md");
  ProcessResult imported = RunImport(dir.path(), {"doc.md", "-o", "doc.txt"});
  if (imported.ExitCode != 0) return {"kolt-import: " + imported.StandardError};
  ProcessResult compiled = RunKolt(dir.path(), {"doc.txt", "doc.hlp"});
  if (compiled.ExitCode != 0 || compiled.StandardOutput.find("Warning") != std::string::npos) {
    return {"kolt: " + compiled.StandardOutput};
  }
  ProcessResult checked = RunTool(KOLT_CHECK_BINARY, dir.path(), {"doc.txt"});
  std::string report = checked.StandardOutput + checked.StandardError;
  Findings findings;
  findings.Dangling = CountOf(report, "[undefined-reference]");
  int tabs = CountOf(report, "[tab-character]");
  bool markdownHasTabs = ReadFileBytes(dir / "doc.md").find('\t') != std::string::npos;
  int others = CountOf(report, ": warning: ") + CountOf(report, ": error: ") - findings.Dangling -
               (markdownHasTabs ? tabs : 0);
  if (others != 0) return {"kolt-check: " + report};
  ProcessResult direct = RunImport(dir.path(), {"--to", "help", "doc.md", "-o", "direct.hlp"});
  if (direct.ExitCode != 0 || ReadFileBytes(dir / "direct.hlp") != ReadFileBytes(dir / "doc.hlp")) {
    return {"--to help differs from what kolt makes of the source"};
  }
  ProcessResult exported =
      RunTool(KOLT_EXPORT_BINARY, dir.path(), {"doc.hlp", "--to", "markdown", "-o", "back.md"});
  ProcessResult again = RunImport(dir.path(), {"--to", "help", "back.md", "-o", "again.hlp"});
  if (exported.ExitCode != 0 || again.ExitCode != 0 ||
      ReadFileBytes(dir / "again.hlp") != ReadFileBytes(dir / "doc.hlp")) {
    return {"the way back through kolt-export gives another help file"};
  }
  return findings;
}

void ImportAll(const std::vector<std::string>& documents) {
  int dangling = 0;
  for (const std::string& document : documents) {
    Findings findings = ImportThrough(document);
    EXPECT_EQ(findings.Problem, "") << document;
    dangling += findings.Dangling;
  }
  ::testing::Test::RecordProperty("documents", static_cast<int>(documents.size()));
  ::testing::Test::RecordProperty("dangling_links", dangling);
  std::cout << documents.size() << " documents, " << dangling << " links that lead nowhere\n";
}

TEST(ImportRealDocumentsTest, TheProjectsOwnDocuments) {
  std::vector<std::string> documents = MarkdownFilesUnder(std::string(KOLT_SOURCE_ROOT) + "/docs");
  documents.push_back(std::string(KOLT_SOURCE_ROOT) + "/README.md");
  ASSERT_GT(documents.size(), 5U);
  ImportAll(documents);
}

TEST(ImportRealDocumentsTest, MarkdownThatDebianPackagesShip) {
  std::vector<std::string> documents = MarkdownFilesUnder("/usr/share/doc");
  // Without them the test would prove nothing: the packages CI installs
  // (npm, nodejs among them) ship Markdown documentation.
  ASSERT_FALSE(documents.empty()) << "no .md file under /usr/share/doc";
  ImportAll(documents);
}

}  // namespace
}  // namespace kolt::testing
