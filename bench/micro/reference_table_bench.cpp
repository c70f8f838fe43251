// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Looking up cross-reference targets and defining topic names.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compiler/reference_table.h"
#include "micro/bench_files.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "report/messages.h"
#include "stream/object_stream.h"

namespace kolt::bench {
namespace {

constexpr std::size_t kOutputBuffer = 1024;

std::vector<std::string> Names(std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back("TopicName" + std::to_string(i * 7919));
  return names;
}

// Each lookup writes its 2 bytes; the stream starts over now and then so
// that the file stays small.
void RestartNowAndThen(ObjectStream& stream, std::size_t done) {
  if (done % 65536 == 0) stream.Seek(0);
}

// What a reference table writes to: a help file's stream, and the messages.
struct Output {
  CapturingConsole console;
  Messages messages{console};
  ScratchFile file;
  ObjectStream stream{PosixFileSystem()};

  Output() { stream.Initialise(file.path(), ModeCreate, kOutputBuffer); }

  void DefineAll(ReferenceTable& table, const std::vector<std::string>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      table.ResolveReference(names[i], static_cast<std::uint16_t>(i + 3), stream, messages);
    }
  }
};

// range(0) names, all defined: each reference finds its number.
void BM_RecordResolvedReference(benchmark::State& state) {
  auto names = Names(static_cast<std::size_t>(state.range(0)));
  Output output;
  ReferenceTable table;
  output.DefineAll(table, names);
  std::size_t next = 0;
  std::size_t done = 0;
  for (auto _ : state) {
    table.RecordReference(names[next], output.stream);
    next = (next + 7) % names.size();
    RestartNowAndThen(output.stream, ++done);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_RecordResolvedReference)->Arg(100)->Arg(16379);

// Defining range(0) names that nothing referenced yet: one insertion each.
void BM_ResolveNewNames(benchmark::State& state) {
  auto names = Names(static_cast<std::size_t>(state.range(0)));
  Output output;
  for (auto _ : state) {
    ReferenceTable table;
    output.DefineAll(table, names);
    benchmark::DoNotOptimize(table);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}

BENCHMARK(BM_ResolveNewNames)->Arg(1637)->Arg(16379);

}  // namespace
}  // namespace kolt::bench
