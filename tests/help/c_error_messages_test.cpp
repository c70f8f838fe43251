// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The messages that the C interface's handles keep per thread: a thread that
// ends takes its message with it, so a handle used by many short-lived
// threads holds only those that run.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "help/c_handles.h"

namespace kolt::help::c_interface {
namespace {

TEST(CErrorMessagesTest, EndedThreadsLeaveNoMessageBehind) {
  ErrorMessages messages;
  messages.Set("the main thread's");
  for (int round = 0; round < 50; ++round) {
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
      threads.emplace_back([&messages, i] {
        messages.Set("thread " + std::to_string(i));
        EXPECT_EQ(std::string(messages.Get()), "thread " + std::to_string(i));
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
  EXPECT_EQ(messages.ThreadCount(), 1u);
  EXPECT_STREQ(messages.Get(), "the main thread's");
}

TEST(CErrorMessagesTest, ARunningThreadKeepsItsMessageAndAFailingAgainKeepsOneEntry) {
  ErrorMessages messages;
  messages.Set("first");
  messages.Set("second");
  EXPECT_EQ(messages.ThreadCount(), 1u);
  EXPECT_STREQ(messages.Get(), "second");
  std::thread([&messages] { EXPECT_STREQ(messages.Get(), ""); }).join();
}

// A thread that outlives the handles it failed on ends without touching
// them, also after many handles came and went.
TEST(CErrorMessagesTest, AThreadEndsSafelyAfterItsHandlesWereFreed) {
  std::optional<ErrorMessages> kept;
  kept.emplace();
  std::thread worker([&kept] {
    for (int i = 0; i < 100; ++i) {
      auto gone = std::make_unique<ErrorMessages>();
      gone->Set("on a handle freed at once");
    }
    kept->Set("on a handle freed before the thread ends");
  });
  worker.join();
  EXPECT_EQ(kept->ThreadCount(), 0u);
  std::thread other([&kept] {
    kept->Set("x");
    kept.reset();
  });
  other.join();
}

}  // namespace
}  // namespace kolt::help::c_interface
