// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The example application's translations as the examples build makes them:
// a complete German catalogue and a partial Swiss one, kept current with the
// source by gettext's own tools, compiled into help files with the original's
// index, and read in the real kolt-view.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "po/po_test_support.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"
#include "viewer/tmux_pane.h"

namespace kolt {
namespace {

using testing::ContextIndex;
using testing::HasGettext;
using testing::ProcessResult;
using testing::ReadFileBytes;
using testing::RunPo;
using testing::RunTool;
using testing::TempDir;
using testing::TmuxPane;

const std::string kExamples = std::string(KOLT_SOURCE_ROOT) + "/examples";
const std::string kBuilt = KOLT_EXAMPLES_BUILD_DIR;

struct Catalogue {
  std::string Language;
  std::string Statistics;  // as msgfmt --statistics counts it
};

const Catalogue kCatalogues[] = {
    {"de", "77 translated messages."},
    {"de_CH", "12 translated messages, 1 fuzzy translation, 64 untranslated messages."},
};

TEST(InkpadTranslationsTest, TheCataloguesAreCurrentWithTheSourceAndBreakNothing) {
  if (!HasGettext()) GTEST_SKIP() << "GNU gettext is not installed";
  ProcessResult extract = RunPo({"extract", "inkpad.txt"}, kExamples);
  ASSERT_EQ(extract.ExitCode, 0) << extract.StandardError;
  EXPECT_EQ(extract.StandardOutput, ReadFileBytes(kExamples + "/po/inkpad.pot"))
      << "po/inkpad.pot is stale: build the target inkpad_help_template";
  TempDir dir;
  for (const Catalogue& catalogue : kCatalogues) {
    SCOPED_TRACE(catalogue.Language);
    const std::string po = "po/" + catalogue.Language + ".po";
    ProcessResult msgfmt =
        RunTool(KOLT_MSGFMT, {"--check", "--statistics", "-o", "/dev/null", po}, kExamples);
    EXPECT_EQ(msgfmt.ExitCode, 0) << msgfmt.StandardError;
    EXPECT_EQ(msgfmt.StandardError, catalogue.Statistics + "\n");
    // msgmerge finds nothing to bring up to date.
    ProcessResult merge = RunTool(
        KOLT_MSGMERGE, {"--quiet", "-o", dir / "merged.po", po, "po/inkpad.pot"}, kExamples);
    ASSERT_EQ(merge.ExitCode, 0) << merge.StandardError;
    EXPECT_EQ(ReadFileBytes(dir / "merged.po"), ReadFileBytes(kExamples + "/" + po));
    ProcessResult check = RunPo({"check", "inkpad.txt", po}, kExamples);
    EXPECT_EQ(check.ExitCode, 0);
    EXPECT_EQ(check.StandardOutput, "");
  }
}

TEST(InkpadTranslationsTest, EachTranslatedHelpFileHasTheOriginalsContextNumbers) {
  const std::vector<std::string> original = ContextIndex(kBuilt + "/inkpad.hlp");
  for (const Catalogue& catalogue : kCatalogues) {
    SCOPED_TRACE(catalogue.Language);
    EXPECT_EQ(ContextIndex(kBuilt + "/inkpad." + catalogue.Language + ".hlp"), original);
  }
}

class InkpadTranslationsViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmux_ = testing::FindOnPath("tmux");
    if (tmux_.empty()) GTEST_SKIP() << "tmux is not installed";
  }

  // kolt-view on the built help file of a language, at a context number,
  // in a directory of its own (where the pane leaves its exit code).
  std::unique_ptr<TmuxPane> View(const std::string& language, const std::string& context) {
    std::vector<std::string> command = {"env",
                                        "TERM=screen",
                                        "LC_ALL=C",
                                        KOLT_VIEW_BINARY,
                                        kBuilt + "/inkpad." + language + ".hlp",
                                        context};
    dirs_.push_back(std::make_unique<TempDir>());
    return std::make_unique<TmuxPane>(tmux_, *dirs_.back(), command, 80, 24);
  }

  std::string tmux_;
  std::vector<std::unique_ptr<TempDir>> dirs_;
};

TEST_F(InkpadTranslationsViewTest, TheCompleteTranslationShowsGermanWithItsMenusDrawn) {
  auto pane = View("de", "121");
  ASSERT_TRUE(pane->WaitForText("Das Menü Datei öffnet, speichert und schließt Dateien.", true));
  EXPECT_TRUE(pane->WaitForText("  +-------------------------+", true));
  EXPECT_TRUE(pane->WaitForText("  | Verzeichnis wechseln... |", true));
  EXPECT_TRUE(pane->WaitForText("  | Beenden           Alt+X |", true));
  // The first link leads where the original's does.
  pane->SendKeys({"Tab", "Enter"});
  EXPECT_TRUE(
      pane->WaitForText("Der Befehl Neu öffnet ein neues, leeres Fenster namens UNBENANNT."));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

TEST_F(InkpadTranslationsViewTest, ThePartialTranslationFallsBackToTheOriginal) {
  auto pane = View("de_CH", "100");
  ASSERT_TRUE(pane->WaitForText("Willkommen bei Inkpad, einem kleinen Texteditor"));
  EXPECT_TRUE(pane->WaitForText("  Erste Schritte", true));
  pane->SendKeys({"Tab", "Enter"});
  // A translated paragraph, then the fuzzy one in the original's words.
  EXPECT_TRUE(pane->WaitForText("Um Inkpad zu starten, geben Sie an der Eingabeaufforderung"));
  EXPECT_TRUE(pane->WaitForText("Press F1 at any time to get help on the menu item or the window"));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);

  // Swiss spelling in a translated topic; an untranslated topic as written.
  pane.reset();
  pane = View("de_CH", "121");
  EXPECT_TRUE(pane->WaitForText("Das Menü Datei öffnet, speichert und schliesst Dateien.", true));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
  pane.reset();
  pane = View("de_CH", "130");
  EXPECT_TRUE(pane->WaitForText("The Edit menu undoes changes and moves text through the"));
  EXPECT_TRUE(pane->WaitForText("  | Undo            Alt+Backspace |", true));
  pane->SendKeys({"q"});
  EXPECT_EQ(pane->WaitForExit(), 0);
}

}  // namespace
}  // namespace kolt
