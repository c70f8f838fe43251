// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The language server's answer to an edit of a 1 MB help source: from the
// didChange message to the published diagnostics, all in process (the
// pipes add the time to copy the bytes once). Also the parts alone: the
// checker's analysis of the same text, and the text change without it.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "check/source_analysis.h"
#include "lsp/language_server.h"
#include "platform/console.h"

namespace kolt::bench {
namespace {

constexpr std::size_t kTopics = 1520;

// Just over 1 MiB: topics of two names and eight lines of text, each line with
// a mark to another topic, forward or back; LF line ends, as an editor holds
// the text.
std::string MegabyteSource() {
  std::string text;
  for (std::size_t topic = 0; topic < kTopics; ++topic) {
    text += ".topic Topic" + std::to_string(topic) + ", Alias" + std::to_string(topic) + "\n";
    for (std::size_t line = 0; line < 8; ++line) {
      std::size_t target = (topic * 7 + line * 13 + 3) % kTopics;
      text += "Some words of help text that go on for a while, then {the details:Topic" +
              std::to_string(target) + "} of it.\n";
    }
    text += "\n";
  }
  return text;
}

std::string Frame(std::string_view method, const lsp::Json& params) {
  return lsp::Serialize({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
}

class OpenSource {
 public:
  OpenSource()
      : text_(MegabyteSource()),
        server_([this](std::string_view body) { lastBytes_ = body.size(); }, log_) {
    server_.HandleBody(lsp::Serialize({{"jsonrpc", "2.0"},
                                       {"id", 1},
                                       {"method", "initialize"},
                                       {"params", lsp::Json::object()}}));
    server_.HandleBody(
        Frame("textDocument/didOpen",
              {{"textDocument",
                {{"uri", kUri}, {"languageId", "kolt"}, {"version", 1}, {"text", text_}}}}));
  }

  // One letter typed in the middle of the source, as an incremental change.
  std::string Edit(int version) const {
    lsp::Json range = {{"start", {{"line", 6000}, {"character", 5}}},
                       {"end", {{"line", 6000}, {"character", 6}}}};
    return Frame("textDocument/didChange",
                 {{"textDocument", {{"uri", kUri}, {"version", version}}},
                  {"contentChanges", {{{"range", range}, {"text", version % 2 ? "w" : "W"}}}}});
  }

  lsp::LanguageServer& Server() { return server_; }
  const std::string& Text() const { return text_; }
  std::size_t LastBytes() const { return lastBytes_; }

 private:
  static constexpr std::string_view kUri = "file:///big.txt";
  std::string text_;
  CapturingConsole log_;
  std::size_t lastBytes_ = 0;
  lsp::LanguageServer server_;
};

void BM_DiagnosticsAfterAChange(benchmark::State& state) {
  OpenSource source;
  int version = 2;
  for (auto _ : state) {
    source.Server().HandleBody(source.Edit(version++));
  }
  state.counters["source_bytes"] = static_cast<double>(source.Text().size());
  state.counters["published_bytes"] = static_cast<double>(source.LastBytes());
}
BENCHMARK(BM_DiagnosticsAfterAChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AnalysisAlone(benchmark::State& state) {
  std::string text = MegabyteSource();
  for (auto _ : state) {
    benchmark::DoNotOptimize(check::AnalyseSource(text));
  }
}
BENCHMARK(BM_AnalysisAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace kolt::bench
