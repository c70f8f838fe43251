// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The manual pages under man/ against the programs they describe: each
// page's OPTIONS explain every option that the program's own help lists and
// no option that the program does not know, and where the help states its
// exit codes, the page's EXIT STATUS lists exactly those.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "docs/markdown_document.h"
#include "support/process_runner.h"

namespace kolt {
namespace {

struct ManPage {
  const char* Page;  // under man/
  std::string Program;
  // What makes the program describe itself, and where it writes that.
  std::vector<std::string> HelpRequest;
  bool HelpOnStandardError = false;
};

const ManPage kManPages[] = {
    {"kolt.1", KOLT_BINARY, {"/?"}},
    {"kolt-check.1", KOLT_CHECK_BINARY, {"--help"}},
    {"kolt-dump.1", KOLT_DUMP_BINARY, {"--help"}},
    {"kolt-symbols.1", KOLT_SYMBOLS_BINARY, {"--help"}},
    {"kolt-lsp.1", KOLT_LSP_BINARY, {"--help"}},
    {"kolt-export.1", KOLT_EXPORT_BINARY, {"--help"}},
    {"kolt-import.1", KOLT_IMPORT_BINARY, {"--help"}},
    {"kolt-view.1", KOLT_VIEW_BINARY, {"--help"}},
    {"kolt-po.1", KOLT_PO_BINARY, {"--help"}},
    {"kolt-format.1", KOLT_FORMAT_BINARY, {"--help"}},
};

std::string HelpText(const ManPage& page) {
  testing::ProcessOptions options;
  options.Program = page.Program;
  options.Arguments = page.HelpRequest;
  testing::ProcessResult result = testing::RunProcess(options);
  return page.HelpOnStandardError ? result.StandardError : result.StandardOutput;
}

std::set<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
    found.insert(it->str(1));
  }
  return found;
}

// The options a help text names: "--json" and "-o" wherever they stand,
// the default extensions of "[.TXT]", and the help request itself.
std::set<std::string> HelpOptions(const ManPage& page, const std::string& help) {
  std::set<std::string> options = Matches(help, std::regex("(?:^|[\\s\\[|])(--?[a-z][a-z-]*)"));
  options.merge(Matches(help, std::regex("\\[(\\.[A-Z]+)\\]")));
  options.insert(page.HelpRequest.begin(), page.HelpRequest.end());
  return options;
}

// The page's source with the roff escapes that matter here undone: "\-" is
// "-", and font changes are dropped.
std::string PlainPage(const std::string& roff) {
  std::string text = std::regex_replace(roff, std::regex("\\\\f[BIRP]"), "");
  return std::regex_replace(text, std::regex("\\\\-"), "-");
}

// The lines of the section ".SH title" up to the next ".SH".
std::string ManSection(const std::string& page, const std::string& title) {
  std::string section;
  bool inside = false;
  for (const std::string& line : testing::docs::SplitLines(page)) {
    if (line.starts_with(".SH ")) {
      inside = line == ".SH " + title;
      continue;
    }
    if (inside) section += line + "\n";
  }
  return section;
}

// The tags of a section's ".TP" items, such as "--format" or "/?": the first
// word of the line after each ".TP".
std::set<std::string> ItemTags(const std::string& section) {
  return Matches(section, std::regex("\\.TP[^\\n]*\\n\\.[BI]R?[IB]? +\"?([^\\s\"]+)"));
}

bool MentionsWord(const std::string& text, const std::string& word) {
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    std::size_t after = at + word.size();
    bool endsThere =
        after == text.size() || !(std::isalnum(static_cast<unsigned char>(text[after])) ||
                                  text[after] == '-' || text[after] == '_');
    bool startsThere = at == 0 || text[at - 1] != '-';
    if (startsThere && endsThere) return true;
  }
  return false;
}

TEST(ManPagesTest, OptionsExplainWhatTheProgramsHelpLists) {
  for (const ManPage& page : kManPages) {
    SCOPED_TRACE(page.Page);
    std::string options = ManSection(
        PlainPage(testing::docs::ReadSourceFile(std::string("man/") + page.Page)), "OPTIONS");
    ASSERT_FALSE(options.empty()) << "no OPTIONS section";
    std::set<std::string> known = HelpOptions(page, HelpText(page));
    for (const std::string& option : known) {
      EXPECT_TRUE(MentionsWord(options, option)) << option << " is not in OPTIONS";
    }
    for (const std::string& tag : ItemTags(options)) {
      if (tag.starts_with("-") || tag.starts_with("/")) {
        EXPECT_TRUE(known.contains(tag)) << tag << " is explained but the program does not list it";
      }
    }
  }
}

TEST(ManPagesTest, ExitStatusListsTheCodesTheHelpStates) {
  for (const ManPage& page : kManPages) {
    SCOPED_TRACE(page.Page);
    std::string help = HelpText(page);
    std::size_t stated = help.find("Exit codes:");
    if (stated == std::string::npos) continue;
    std::string codes = help.substr(stated);
    std::set<std::string> helpCodes = Matches(codes, std::regex("(?:codes:|;)\\s+(\\d+)\\s"));
    std::string exitStatus =
        ManSection(testing::docs::ReadSourceFile(std::string("man/") + page.Page), "EXIT STATUS");
    EXPECT_EQ(Matches(exitStatus, std::regex("\\.TP\\n\\.B (\\d+)\\n")), helpCodes);
    EXPECT_FALSE(helpCodes.empty());
  }
}

// The README's list of manual pages names every page there is.
TEST(ManPagesTest, TheReadmeListsEveryPage) {
  std::string readme = testing::docs::ReadSourceFile("README.md");
  std::regex page_name("(.+)\\.([1-8])");
  int pages = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(KOLT_SOURCE_ROOT) + "/man")) {
    std::string name = entry.path().filename().string();
    std::smatch match;
    if (!std::regex_match(name, match, page_name)) continue;
    ++pages;
    std::string link = "[" + match[1].str() + "(" + match[2].str() + ")](man/" + name + ")";
    EXPECT_NE(readme.find(link), std::string::npos) << "the README does not list " << link;
  }
  EXPECT_GE(pages, 7);
}

}  // namespace
}  // namespace kolt
