// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The preview's loop on a screen that plays a script: a source in memory
// that the script edits between events, watched by the memory watcher.

#include "viewer/source_preview.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/file_watcher.h"
#include "platform/memory_file_system.h"
#include "viewer/preview_command.h"

namespace kolt {
namespace {

// One step of the script: something done to the source, then the event the
// screen gives; and what the screen showed when the step was asked for.
struct Step {
  std::function<void()> Before;
  ScreenEvent Event;
};

class ScriptedScreen final : public ViewerScreen {
 public:
  explicit ScriptedScreen(std::vector<Step> steps) : steps_(std::move(steps)) {}

  int Width() const override { return 60; }
  int Height() const override { return 4; }
  void Paint(const Frame& frame) override {
    std::string shown;
    for (int row = 0; row < frame.Height(); ++row) shown += frame.RowText(row) + "\n";
    painted_.push_back(shown);
  }
  std::optional<ScreenEvent> NextEvent() override {
    if (next_ == steps_.size()) return std::nullopt;
    Step& step = steps_[next_++];
    if (step.Before) step.Before();
    return step.Event;
  }
  void WakeEvery(int milliseconds) override { wakeEvery_ = milliseconds; }

  const std::vector<std::string>& Painted() const { return painted_; }
  int WakesEvery() const { return wakeEvery_; }

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::vector<std::string> painted_;
  int wakeEvery_ = -1;
};

ScreenEvent Woken() {
  ScreenEvent event;
  event.Woken = true;
  return event;
}

ScreenEvent Key(ViewerKey key) {
  ScreenEvent event;
  event.Key = key;
  return event;
}

TEST(SourcePreviewTest, CompilesAgainOnEachChangeAndKeepsTheLastGoodHelpFile) {
  MemoryFileSystem files;
  files.Put("s.txt", ".topic A\nFirst {B}.\n.topic B\nSecond.\n");
  MemoryFileWatcher watcher(files, "s.txt");
  SourcePreview source(files, "s.txt");
  auto first = source.Build();
  ASSERT_TRUE(first);
  ScriptedScreen screen({
      {nullptr, Key(ViewerKey::kTab)},
      {nullptr, Key(ViewerKey::kEnter)},
      {nullptr, Woken()},  // nothing changed
      {[&] { files.Put("s.txt", ".topic A\nFirst {B}.\n.topic B\nSecond, edited.\n"); }, Woken()},
      {[&] { files.Put("s.txt", ".topic A\n.topc B\n"); }, Woken()},
      {nullptr, Key(ViewerKey::kDown)},
      {[&] { files.Remove("s.txt"); }, Woken()},
      {[&] { files.Put("s.txt", ".topic A\nOnly A.\n"); }, Woken()},
  });
  ShowPreview(source, std::nullopt, screen, std::move(first).Value(), 0, &watcher);
  EXPECT_EQ(screen.WakesEvery(), kWatchMilliseconds);
  const std::vector<std::string>& painted = screen.Painted();
  ASSERT_EQ(painted.size(), 9u);
  EXPECT_TRUE(painted[0].starts_with("First B.\n")) << painted[0];
  EXPECT_TRUE(painted[2].starts_with("Second.\n")) << painted[2];
  EXPECT_EQ(painted[3], painted[2]);
  EXPECT_TRUE(painted[4].starts_with("Second, edited.\n")) << painted[4];
  EXPECT_NE(painted[4].find(" s.txt compiled again."), std::string::npos) << painted[4];
  EXPECT_TRUE(painted[5].starts_with("Second, edited.\n")) << painted[5];
  EXPECT_NE(painted[5].find(" s.txt:2:2: TOPIC expected"), std::string::npos) << painted[5];
  EXPECT_NE(painted[6].find(" s.txt:2:2: TOPIC expected"), std::string::npos) << painted[6];
  EXPECT_TRUE(painted[7].starts_with("Second, edited.\n")) << painted[7];
  EXPECT_NE(painted[7].find(" s.txt: No such file or directory"), std::string::npos) << painted[7];
  EXPECT_TRUE(painted[8].starts_with("Only A.\n")) << painted[8];
}

// Without a watcher the screen is never asked to wake, and the source is
// compiled once.
TEST(SourcePreviewTest, WithoutAWatcherItCompilesOnce) {
  MemoryFileSystem files;
  files.Put("s.txt", ".topic A\nFirst.\n");
  SourcePreview source(files, "s.txt");
  auto first = source.Build();
  ASSERT_TRUE(first);
  ScriptedScreen screen({{[&] { files.Put("s.txt", ".topic A\nSecond.\n"); }, Woken()}});
  ShowPreview(source, std::nullopt, screen, std::move(first).Value(), 0, nullptr);
  EXPECT_EQ(screen.WakesEvery(), -1);
  ASSERT_EQ(screen.Painted().size(), 2u);
  EXPECT_TRUE(screen.Painted()[1].starts_with("First.\n"));
}

}  // namespace
}  // namespace kolt
