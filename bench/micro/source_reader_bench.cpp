// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Reading a help source: lines from the stream, and whole paragraphs with
// their marks cut out.
#include <benchmark/benchmark.h>

#include "micro/bench_files.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "report/messages.h"
#include "source/line_reader.h"
#include "source/paragraph_reader.h"
#include "stream/object_stream.h"

namespace kolt::bench {
namespace {

constexpr std::size_t kSourceBuffer = 64 * 1024;

// A source opened afresh, with the reader of its lines.
struct OpenSource {
  ObjectStream stream{PosixFileSystem()};
  LineReader lines{stream};

  explicit OpenSource(const ScratchFile& file) {
    stream.Initialise(file.path(), ModeOpenRead, kSourceBuffer);
  }
};

// Lines of about range(0) bytes; 1 MB of them, each looked at where it stands.
void BM_ReadSourceLine(benchmark::State& state) {
  auto lineLength = static_cast<std::size_t>(state.range(0));
  std::string text = SourceText(1'000'000 / (lineLength + 2), lineLength, 0);
  ScratchFile file(text);
  std::size_t lines = 0;
  for (auto _ : state) {
    OpenSource source(file);
    while (source.stream.Status() == StreamOk) {
      benchmark::DoNotOptimize(source.lines.NextSourceLine());
      ++lines;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(lines));
}
BENCHMARK(BM_ReadSourceLine)->Arg(20)->Arg(75)->Arg(250);

// Paragraphs of eight 75-byte lines, separated by empty lines; a mark on
// every range(0)-th line (0: none).
void BM_ReadNextParagraph(benchmark::State& state) {
  auto markEvery = static_cast<std::size_t>(state.range(0));
  std::string text;
  std::string paragraph = SourceText(8, 75, markEvery);
  while (text.size() < 1'000'000) text += paragraph + "\r\n";
  ScratchFile file(text);
  CapturingConsole console;
  Messages messages(console);
  std::size_t paragraphs = 0;
  for (auto _ : state) {
    OpenSource source(file);
    ParagraphReader reader(source.lines, messages);
    PendingCrossRefList pending;
    // One topic: the offsets start anew with each paragraph so that they
    // stay within what a topic can hold.
    for (std::int16_t offset = 0; source.stream.Status() == StreamOk; offset = 0) {
      pending.clear();
      if (auto read = reader.ReadNextParagraph(pending, offset)) {
        benchmark::DoNotOptimize(read->TextBytes.data());
        ++paragraphs;
      }
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(paragraphs));
}
BENCHMARK(BM_ReadNextParagraph)->Arg(0)->Arg(4)->Arg(1);

}  // namespace
}  // namespace kolt::bench
