// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The exported site in a real browser, headless Chromium: every link of
// every page lands on a page of the site and on an anchor there, a search
// finds its topic, the console stays silent; and every page passes tidy
// without an error. A screenshot of a topic page, light and dark, is kept
// in the build tree under artifacts/.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "export/export_testing.h"
#include "viewer/tmux_pane.h"

namespace kolt {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::TempDir;

// Chromium without a profile, network or updates; the sandbox needs a user
// other than root.
std::vector<std::string> ChromiumArguments(const TempDir& profile) {
  // Logging to standard error is what brings the console messages to Load. The virtual time
  // budget, in milliseconds, lets the scripts of a page run before its DOM is dumped. The profile
  // directory must differ between browsers that run at once, as Chromium locks it.
  std::vector<std::string> arguments = {"--headless",
                                        "--disable-gpu",
                                        "--disable-quic",
                                        "--no-first-run",
                                        "--disable-background-networking",
                                        "--disable-component-update",
                                        "--disable-sync",
                                        "--user-data-dir=" + profile.path(),
                                        "--enable-logging=stderr",
                                        "--v=0",
                                        "--virtual-time-budget=3000"};
  if (::geteuid() == 0) arguments.push_back("--no-sandbox");
  return arguments;
}

// Dom is the page as it stands after its scripts have run, not the bytes of the file. ConsoleLines
// has one entry for each console message.
struct LoadedPage {
  std::string Dom;
  std::vector<std::string> ConsoleLines;
};

// Tests of this fixture need Chromium and share the way pages are loaded. A skip in SetUp keeps
// the test body from running, so chromium_ is not empty there. The tidy test stays outside the
// fixture, since it can run without a browser.
class HtmlBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = testing::FindOnPath("chromium");
    if (chromium_.empty()) GTEST_SKIP() << "chromium is not installed";
  }

  // Loads the pages a few at a time, each in a browser of its own.
  std::map<std::string, LoadedPage> Load(const std::vector<std::string>& urls) {
    std::map<std::string, LoadedPage> pages;
    constexpr std::size_t kAtOnce = 6;
    // With 14 URLs the rounds take 0 to 5, 6 to 11 and 12 to 13, and a round starts when all
    // browsers of the one before have ended.
    for (std::size_t first = 0; first < urls.size(); first += kAtOnce) {
      // Declared before the processes and so destroyed after them: a profile directory must
      // outlive the browser that writes into it.
      std::vector<std::unique_ptr<TempDir>> profiles;
      std::vector<std::unique_ptr<testing::RunningProcess>> running;
      for (std::size_t i = first; i < std::min(urls.size(), first + kAtOnce); ++i) {
        profiles.push_back(std::make_unique<TempDir>());
        ProcessOptions options;
        options.Program = chromium_;
        options.Arguments = ChromiumArguments(*profiles.back());
        options.Arguments.insert(options.Arguments.end(), {"--dump-dom", urls[i]});
        running.push_back(std::make_unique<testing::RunningProcess>(options));
      }
      // The processes were started in the order of the URLs, so the one at i belongs to first + i,
      // whichever ends first.
      for (std::size_t i = 0; i < running.size(); ++i) {
        ProcessResult result = running[i]->Wait();
        LoadedPage& page = pages[urls[first + i]];
        page.Dom = result.StandardOutput;
        // From a log line such as [1:2:INFO:CONSOLE(3)] "hi" this takes what follows the bracket
        // and the blank. The dot stops at the end of the line, so other log lines do not run into
        // it.
        std::regex console(R"(:CONSOLE[^\]]*\] (.*))");
        for (std::sregex_iterator
                 it(result.StandardError.begin(), result.StandardError.end(), console),
             end;
             it != end; ++it) {
          page.ConsoleLines.push_back(it->str(1));
        }
      }
    }
    return pages;
  }

  std::string chromium_;
};

// The values of the id attributes, which are the places a fragment can lead to. The blank asked
// for before "id" keeps out attributes that merely end in it, such as data-id.
std::set<std::string> Ids(const std::string& dom) {
  std::set<std::string> ids;
  std::regex id(R"re(\sid="([^"]*)")re");
  for (std::sregex_iterator it(dom.begin(), dom.end(), id), end; it != end; ++it) {
    ids.insert(it->str(1));
  }
  return ids;
}

// The targets of links, style sheets and scripts alike, in page order and with repeats. Group 1 is
// the value, since the choice between href and src is not captured.
std::vector<std::string> References(const std::string& dom) {
  std::vector<std::string> found;
  std::regex reference(R"re(\s(?:href|src)="([^"]*)")re");
  for (std::sregex_iterator it(dom.begin(), dom.end(), reference), end; it != end; ++it) {
    found.push_back(it->str(1));
  }
  return found;
}

// The names of the HTML files alone, without their directory. They are sorted because a directory
// iterator gives no fixed order.
std::vector<std::string> SitePages(const std::string& site) {
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(site)) {
    if (entry.path().extension() == ".html") pages.push_back(entry.path().filename().string());
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

// Exports the example to a site and checks every link of every page, as
// the browser shows it, against the pages and their anchors.
void CheckEveryLink(HtmlBrowserTest& test, const std::string& site,
                    std::map<std::string, LoadedPage> loaded) {
  // The anchors of all pages are gathered before a link is checked, since a page may link to one
  // that comes later in the map.
  std::map<std::string, std::set<std::string>> anchors;
  for (const auto& [url, page] : loaded) {
    anchors[std::filesystem::path(url.substr(7)).filename().string()] = Ids(page.Dom);
  }
  int links = 0;
  for (const auto& [url, page] : loaded) {
    std::string name = std::filesystem::path(url.substr(7)).filename().string();
    SCOPED_TRACE(name);
    EXPECT_NE(page.Dom.find("</html>"), std::string::npos) << "the page did not load";
    EXPECT_EQ(page.ConsoleLines, std::vector<std::string>{});
    for (const std::string& reference : References(page.Dom)) {
      // A data: reference carries its content in itself and leads to no file.
      if (reference.starts_with("data:")) continue;
      EXPECT_EQ(reference.find("://"), std::string::npos) << "nothing from elsewhere";
      // "topic-20.html#x" splits into the page and "x". Without a # the whole reference is the
      // target and the fragment stays empty.
      std::string target = reference.substr(0, reference.find('#'));
      std::string fragment =
          reference.find('#') == std::string::npos ? "" : reference.substr(reference.find('#') + 1);
      // A bare "#x" leads to a place on the same page, so that page's own name is looked up.
      if (target.empty()) target = name;
      EXPECT_TRUE(std::filesystem::exists(site + "/" + target)) << reference;
      if (!fragment.empty()) {
        // For a target that was not loaded as a page, the lookup makes an empty set, so a fragment
        // on it fails instead of being passed over.
        EXPECT_TRUE(anchors[target].contains(fragment)) << reference;
      }
      ++links;
    }
  }
  // If the pattern for references matched nothing, the loop would check nothing and still pass,
  // hence a least number of links.
  EXPECT_GT(links, 20);
  (void)test;
}

// A browser a page: the small example page by page, both on one page.
TEST_F(HtmlBrowserTest, EveryLinkOfTheExportedExamplesLandsOnAPageAndAnchor) {
  for (bool single : {false, true}) {
    for (const char* name : {"inkpad", "kolt-guide"}) {
      // Of the four combinations three are left: inkpad page by page, then inkpad and kolt-guide
      // on one page.
      if (!single && std::string(name) == "kolt-guide") continue;
      SCOPED_TRACE(std::string(name) + (single ? " on one page" : ""));
      TempDir dir;
      std::string source =
          testing::ReadFileBytes(std::string(KOLT_SOURCE_ROOT) + "/examples/" + name + ".txt");
      testing::CompileHelp(dir, name, source);
      std::vector<std::string> arguments = {std::string(name) + ".hlp", "--to", "html", "-o",
                                            "site"};
      if (single) arguments.push_back("--single-page");
      ProcessResult exported = testing::RunExport(dir.path(), arguments);
      ASSERT_EQ(exported.ExitCode, 0) << exported.StandardError;
      std::vector<std::string> urls;
      for (const std::string& page : SitePages(dir / "site")) {
        urls.push_back("file://" + (dir / "site/") + page);
      }
      if (single) {
        // Index and topics share one file here, so their links are fragments, which CheckEveryLink
        // looks up among the ids of that same page.
        EXPECT_EQ(urls.size(), 1u);
      }
      CheckEveryLink(*this, dir / "site", Load(urls));
    }
  }
}

TEST_F(HtmlBrowserTest, ASearchFindsTheTopicOfAWordAndTheTopicPageIsPhotographed) {
  TempDir dir;
  testing::CompileHelp(dir, "sample", testing::kSampleSource);
  ASSERT_EQ(testing::RunExport(dir.path(), {"sample.hlp", "--to", "html", "-o", "site"}).ExitCode,
            0);
  // The search word is passed in the URL as q. %C3%89 is É in UTF-8, while the sample holds a
  // small é as the byte 0x82, so a hit needs both the right character conversion and a search that
  // ignores case.
  std::string index = "file://" + (dir / "site/index.html");
  // "back" is in topic 20 only; "café" is in topic 20 as code page 437.
  std::map<std::string, LoadedPage> pages = Load({index + "?q=back", index + "?q=CAF%C3%89"});
  for (const auto& [url, page] : pages) {
    SCOPED_TRACE(url);
    std::size_t results = page.Dom.find("id=\"results\"");
    ASSERT_NE(results, std::string::npos);
    // Only the piece from the results element to the first closing div is looked at, as a link to
    // a topic elsewhere on the page would prove nothing. A div nested in the results would end the
    // piece too early.
    std::string shown = page.Dom.substr(results, page.Dom.find("</div>", results) - results);
    EXPECT_NE(shown.find("1 topic found"), std::string::npos) << shown;
    EXPECT_NE(shown.find("href=\"topic-20.html\""), std::string::npos) << shown;
    EXPECT_EQ(shown.find("href=\"topic-10.html\""), std::string::npos) << shown;
    EXPECT_EQ(page.ConsoleLines, std::vector<std::string>{});
  }

  // The pictures go to a directory outside the TempDir, so that they are still there after the
  // test.
  std::string artifacts = std::string(KOLT_ARTIFACT_DIR);
  std::filesystem::create_directories(artifacts);
  for (bool dark : {false, true}) {
    TempDir profile;
    std::string shot =
        artifacts + (dark ? "/export-topic-page-dark.png" : "/export-topic-page.png");
    // A picture from an earlier run would satisfy the check below even if the browser wrote none.
    std::filesystem::remove(shot);
    ProcessOptions options;
    options.Program = chromium_;
    options.Arguments = ChromiumArguments(profile);
    options.Arguments.insert(options.Arguments.end(),
                             {"--window-size=420,800", "--screenshot=" + shot,
                              "file://" + (dir / "site/topic-10.html")});
    if (dark) options.Arguments.push_back("--force-dark-mode");
    // The result of the run is not looked at: the picture's existence is the sole measure here,
    // and its content is not compared.
    testing::RunProcess(options);
    EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
  }
}

TEST(HtmlTidyTest, EveryPageOfTheExportedExamplesPassesTidyWithoutAnError) {
  std::string tidy = testing::FindOnPath("tidy");
  if (tidy.empty()) GTEST_SKIP() << "tidy is not installed";
  // The guide is checked in both shapes, split into pages and as one page, each in a directory of
  // its own so that no site is in the way of the other.
  for (bool single : {false, true}) {
    TempDir dir;
    std::string source =
        testing::ReadFileBytes(std::string(KOLT_SOURCE_ROOT) + "/examples/kolt-guide.txt");
    testing::CompileHelp(dir, "guide", source);
    testing::WriteFileBytes(dir / "sample.txt", testing::kSampleSource);
    std::vector<std::string> arguments = {"guide.hlp", "--to", "html", "-o", "site"};
    if (single) arguments.push_back("--single-page");
    ASSERT_EQ(testing::RunExport(dir.path(), arguments).ExitCode, 0);
    for (const std::string& page : SitePages(dir / "site")) {
      SCOPED_TRACE(page);
      ProcessOptions options;
      options.Program = tidy;
      // The / binds before the +, so page is appended to the finished path of the site directory.
      // With -e tidy reports without printing the page, and with -q it leaves out its closing
      // remarks.
      options.Arguments = {"-q", "-e", "-utf8", "--show-warnings", "no", dir / "site/" + page};
      ProcessResult checked = testing::RunProcess(options);
      // tidy's exit code: 0 clean, 1 warnings only, 2 errors.
      EXPECT_LT(checked.ExitCode, 2) << checked.StandardError;
      // Warnings are switched off above, so a page that has warnings alone may end with exit code
      // 1 but must still leave standard error empty.
      EXPECT_EQ(checked.StandardError, "");
    }
  }
}

}  // namespace
}  // namespace kolt
