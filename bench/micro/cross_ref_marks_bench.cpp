// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Cutting the cross-reference marks out of one line.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "platform/console.h"
#include "report/messages.h"
#include "source/cross_ref_marks.h"

namespace kolt::bench {
namespace {

// Times CutCrossRefMarks on fixed lines picked by the benchmark argument: one without marks, one
// with a single mark, one with three and a doubled brace, and one of twelve marks back to back.
constexpr std::array<std::string_view, 4> kLines = {
    "Choose a topic with the arrow keys or the Tab key and press Enter, or click it.",
    "Choose a topic with the arrow keys, or see {the index:Index} and press Enter.",
    "See {Open}, {Save:SaveFile} and {the list of keys:Keys}, or {{literal braces}.",
    "{a:T1}{b:T2}{c:T3}{d:T4}{e:T5}{f:T6}{g:T7}{h:T8}{i:T9}{j:T10}{k:T11}{l:T12}",
};

void BM_CutCrossRefMarks(benchmark::State& state) {
  const ShortString original(kLines[static_cast<std::size_t>(state.range(0))]);
  CapturingConsole console;
  Messages messages(console);
  PendingCrossRefList pending;
  for (auto _ : state) {
    // The cut works on the line itself, so each pass starts from a fresh copy; the copy and the
    // clearing of the list are timed too.
    ShortString line = original;
    pending.clear();
    CutCrossRefMarks(line, 0, pending, messages);
    benchmark::DoNotOptimize(line);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(original.size()));
}
// The range must stay within the indexes of kLines.
BENCHMARK(BM_CutCrossRefMarks)->DenseRange(0, 3)->ArgName("line");

}  // namespace
}  // namespace kolt::bench
