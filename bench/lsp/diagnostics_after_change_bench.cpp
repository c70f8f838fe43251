// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The language server's answer to an edit of a help source of 100 KB, 1 MB
// and 10 MB: from the didChange message to the published diagnostics, all
// in process (the pipes add the time to copy the bytes once). Also the
// checker's analysis of the same text alone.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "check/source_analysis.h"
#include "lsp/language_server.h"
#include "platform/console.h"

namespace kolt::bench {
namespace {

// Topics of two names and eight lines of text, each line with a mark to
// another topic, forward or back; LF line ends, as an editor holds the text.
// 1520 topics make just over 1 MiB.
std::string Source(std::size_t topics) {
  std::string text;
  for (std::size_t topic = 0; topic < topics; ++topic) {
    text += ".topic Topic" + std::to_string(topic) + ", Alias" + std::to_string(topic) + "\n";
    for (std::size_t line = 0; line < 8; ++line) {
      std::size_t target = (topic * 7 + line * 13 + 3) % topics;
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
  explicit OpenSource(std::size_t topics)
      : text_(Source(topics)),
        editedLine_(static_cast<int>(topics / 2 * 10 + 3)),
        lineText_(LineOf(text_, editedLine_)),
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

  // One letter typed in a text line in the middle of the source, as an
  // incremental change: at `character`, the "w" of "words", or the first
  // letter of the mark's target.
  static constexpr int kInText = 5;
  static constexpr int kInMark = 66;
  std::string Edit(int version, int character = kInText) const {
    const char* letter =
        character == kInText ? (version % 2 ? "w" : "W") : (version % 2 ? "t" : "T");
    return Change(version, editedLine_, character, editedLine_, character + 1, letter);
  }
  // The "o" of the name "Topic..." in the header of the edited line's topic
  // made an "x" and back: the marks to it become undefined, then defined.
  std::string HeaderEdit(int version) const {
    int header = editedLine_ - 3;
    return Change(version, header, 8, header, 9, version % 2 ? "x" : "o");
  }
  // A line end typed after "Some", then taken away again.
  std::string NewLineEdit(int version) const {
    if (version % 2) return Change(version, editedLine_, 4, editedLine_, 4, "\n");
    return Change(version, editedLine_, 4, editedLine_ + 1, 0, "");
  }
  // The edited line deleted whole, then put back.
  std::string DeletedLineEdit(int version) const {
    if (version % 2) return Change(version, editedLine_, 0, editedLine_ + 1, 0, "");
    return Change(version, editedLine_, 0, editedLine_, 0, lineText_);
  }

  lsp::LanguageServer& Server() { return server_; }
  std::string Change(int version, int fromLine, int fromCharacter, int toLine, int toCharacter,
                     std::string_view text) const {
    lsp::Json range = {{"start", {{"line", fromLine}, {"character", fromCharacter}}},
                       {"end", {{"line", toLine}, {"character", toCharacter}}}};
    return Frame("textDocument/didChange",
                 {{"textDocument", {{"uri", kUri}, {"version", version}}},
                  {"contentChanges", {{{"range", range}, {"text", text}}}}});
  }
  const std::string& Text() const { return text_; }
  std::size_t LastBytes() const { return lastBytes_; }

 private:
  static constexpr std::string_view kUri = "file:///big.txt";
  static std::string LineOf(const std::string& text, int line) {
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) start = text.find('\n', start) + 1;
    return text.substr(start, text.find('\n', start) + 1 - start);
  }

  std::string text_;
  int editedLine_;
  std::string lineText_;
  CapturingConsole log_;
  std::size_t lastBytes_ = 0;
  lsp::LanguageServer server_;
};

void BM_DiagnosticsAfterAChange(benchmark::State& state) {
  OpenSource source(static_cast<std::size_t>(state.range(0)));
  int version = 2;
  for (auto _ : state) {
    source.Server().HandleBody(source.Edit(version++));
  }
  state.counters["source_bytes"] = static_cast<double>(source.Text().size());
  state.counters["published_bytes"] = static_cast<double>(source.LastBytes());
}
// About 100 KB, 1 MB and 10 MB.
constexpr int kSmall = 145;
constexpr int kMegabyte = 1520;
constexpr int kLarge = 15200;

BENCHMARK(BM_DiagnosticsAfterAChange)
    ->Arg(kSmall)
    ->Arg(kMegabyte)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The same in a mark's target: what the mark refers to changes.
void BM_DiagnosticsAfterAChangeInAMark(benchmark::State& state) {
  OpenSource source(static_cast<std::size_t>(state.range(0)));
  int version = 2;
  for (auto _ : state) {
    source.Server().HandleBody(source.Edit(version++, OpenSource::kInMark));
  }
  state.counters["published_bytes"] = static_cast<double>(source.LastBytes());
}
BENCHMARK(BM_DiagnosticsAfterAChangeInAMark)
    ->Arg(kSmall)
    ->Arg(kMegabyte)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// Edits of the structure, each made and undone in turn: a letter in a
// header's name, a line end typed in a line, a whole line deleted.
template <std::string (OpenSource::*MakeEdit)(int) const>
void DiagnosticsAfterEdits(benchmark::State& state) {
  OpenSource source(static_cast<std::size_t>(state.range(0)));
  int version = 2;
  for (auto _ : state) {
    source.Server().HandleBody((source.*MakeEdit)(version++));
  }
  state.counters["published_bytes"] = static_cast<double>(source.LastBytes());
}
void BM_DiagnosticsAfterAChangeInAHeader(benchmark::State& state) {
  DiagnosticsAfterEdits<&OpenSource::HeaderEdit>(state);
}
void BM_DiagnosticsAfterANewLine(benchmark::State& state) {
  DiagnosticsAfterEdits<&OpenSource::NewLineEdit>(state);
}
void BM_DiagnosticsAfterADeletedLine(benchmark::State& state) {
  DiagnosticsAfterEdits<&OpenSource::DeletedLineEdit>(state);
}
BENCHMARK(BM_DiagnosticsAfterAChangeInAHeader)
    ->Arg(kSmall)
    ->Arg(kMegabyte)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_DiagnosticsAfterANewLine)
    ->Arg(kSmall)
    ->Arg(kMegabyte)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(BM_DiagnosticsAfterADeletedLine)
    ->Arg(kSmall)
    ->Arg(kMegabyte)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_AnalysisAlone(benchmark::State& state) {
  std::string text = Source(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(check::AnalyseSource(text));
  }
}
BENCHMARK(BM_AnalysisAlone)
    ->Arg(kSmall)
    ->Arg(kMegabyte)
    ->Arg(kLarge)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace kolt::bench
