// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-lsp when memory runs out: under a table of address-space limits, the
// same session either runs, with a request that found too little memory
// failing on its own, or ends cleanly with "kolt-lsp: out of memory" and
// exit 1. Never a crash, an abort or a server that spins.

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lsp/lsp_exchange.h"

namespace kolt::testing::lsp {
namespace {

using Json = nlohmann::json;

[[maybe_unused]] std::string Message(Json message) {
  message["jsonrpc"] = "2.0";
  return Frame(message.dump());
}

// A source of about 340 KB: many topics, each with a mark that leads on
// and one that leads nowhere, so that the diagnostics and the symbols are
// large too.
[[maybe_unused]] std::string LargeSource() {
  std::string text;
  for (int i = 0; i < 5000; ++i) {
    std::string n = std::to_string(i);
    text += ".topic T" + n + ", U" + n + "\nSee {the next:T" + std::to_string(i + 1) +
            "} and {Missing" + n + "} and more.\n";
  }
  return text;
}

#ifdef KOLT_SANITIZED_BUILD
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST(OutOfMemoryProcessTest, EachLimitEndsCleanly) {
  // An address-space limit cannot work where the sanitizers reserve their
  // shadow memory: the server could not even start.
  if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
  Json document = {{"uri", "file:///large.txt"}};
  std::string session =
      Frame(InitializeRequest(1)) + Frame(kInitialized) +
      Message({{"method", "textDocument/didOpen"},
               {"params",
                {{"textDocument",
                  {{"uri", "file:///large.txt"},
                   {"languageId", "kolt"},
                   {"version", 1},
                   {"text", LargeSource()}}}}}}) +
      Message({{"id", 5},
               {"method", "textDocument/documentSymbol"},
               {"params", {{"textDocument", document}}}}) +
      Message({{"id", 6},
               {"method", "textDocument/hover"},
               {"params",
                {{"textDocument", document}, {"position", {{"line", 0}, {"character", 8}}}}}}) +
      Message({{"method", "textDocument/didClose"}, {"params", {{"textDocument", document}}}}) +
      Frame(kShutdown) + Frame(kExit);
  int endedOutOfMemory = 0, ran = 0, failedAlone = 0;
  for (std::uint64_t megabytes : {16u, 24u, 32u, 40u, 48u, 64u, 4096u}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MB");
    InputOptions options;
    options.AddressSpaceLimit = megabytes << 20;
    options.Timeout = std::chrono::seconds(120);  // a server that spins fails here
    ProcessResult result = RunServer(session, options);
    ASSERT_FALSE(result.TimedOut);
    ASSERT_EQ(result.Signal, 0) << result.StandardError;
    std::vector<std::string> bodies = Bodies(result.StandardOutput);
    std::vector<int> answered;
    for (const std::string& body : bodies) {
      Json message = Json::parse(body);
      if (message.contains("id")) answered.push_back(message["id"].get<int>());
      if (message.value("id", 0) == 5 && message.contains("error")) {
        EXPECT_EQ(message["error"]["message"], "Internal error: out of memory");
        ++failedAlone;
      }
      if (message.value("id", 0) == 6) {
        EXPECT_TRUE(message.contains("result")) << body;
      }
    }
    if (result.ExitCode == 1) {
      EXPECT_EQ(result.StandardError, "kolt-lsp: out of memory\n");
      ++endedOutOfMemory;
    } else {
      EXPECT_EQ(result.ExitCode, 0);
      EXPECT_EQ(result.StandardError, "");
      EXPECT_EQ(answered, (std::vector<int>{1, 5, 6, 99}));
      ++ran;
    }
  }
  // The table reaches both ends and the middle, where the document fits
  // but the symbols of all its topics do not, in debug and release builds.
  EXPECT_GT(endedOutOfMemory, 0);
  EXPECT_GT(ran, 0);
  EXPECT_GT(failedAlone, 0);
}

}  // namespace
}  // namespace kolt::testing::lsp
