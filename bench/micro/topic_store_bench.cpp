// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Storing one compiled topic, with and without a cross-reference handler.
#include <benchmark/benchmark.h>

#include <string>

#include "helpformat/compiled_topic.h"
#include "helpformat/cross_ref_handler.h"
#include "helpformat/help_file_format.h"
#include "micro/bench_files.h"
#include "platform/file_system.h"
#include "stream/object_stream.h"

namespace kolt::bench {
namespace {

// Times writing one prebuilt topic to a file through an ObjectStream, again and again at the same
// position. Both benchmarks go through StoreRepeatedly and differ in whether Store gets a
// CrossRefHandler or null; the benchmark arguments set the numbers of paragraphs and
// cross-references.
constexpr std::size_t kOutputBuffer = 1024;

// Writes every reference value as a context number, like a resolved target.
class FixedValueHandler : public CrossRefHandler {
 public:
  // The value passed in is ignored, so no lookup of a target enters the time.
  void WriteCrossRefValue(ObjectStream& stream, std::uint16_t) override { stream.WriteU16(3); }
};

// range(0) paragraphs of 450 bytes and range(1) cross-references.
CompiledTopic MakeTopic(std::size_t paragraphs, std::int16_t crossRefs) {
  CompiledTopic topic;
  for (std::size_t i = 0; i < paragraphs; ++i) {
    // Every third paragraph, starting with the first, is not wrapped: of 22, those at 0, 3 and so
    // on up to 21, which makes 8.
    topic.AppendParagraph(
        TextParagraph{.IsWrapped = i % 3 != 0, .TextBytes = std::string(450, 'x')});
  }
  // The count is set before the entries are assigned, and these are numbered from 1, not 0.
  topic.SetCrossRefCount(crossRefs);
  for (std::int16_t i = 1; i <= crossRefs; ++i) {
    topic.AssignCrossRef(i, CrossRefEntry{static_cast<std::uint16_t>(i), i, 5});
  }
  return topic;
}

void StoreRepeatedly(benchmark::State& state, CrossRefHandler* values) {
  CompiledTopic topic = MakeTopic(static_cast<std::size_t>(state.range(0)),
                                  static_cast<std::int16_t>(state.range(1)));
  ScratchFile file;
  ObjectStream stream(PosixFileSystem());
  stream.Initialise(file.path(), ModeCreate, kOutputBuffer);
  std::int64_t bytes = 0;
  for (auto _ : state) {
    // Going back to the start makes each pass overwrite the one before, so the file does not grow
    // with the iterations.
    stream.Seek(kFirstTopicPosition);
    topic.Store(stream, values);
    // The topic stays the same throughout, so the size from the last pass stands for each of them.
    bytes = stream.Position() - kFirstTopicPosition;
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_StoreTopic(benchmark::State& state) {
  StoreRepeatedly(state, nullptr);
}
BENCHMARK(BM_StoreTopic)
    ->Args({22, 5})
    ->Args({1, 0})
    ->Args({1, 13107})
    ->ArgNames({"paragraphs", "crossrefs"});

void BM_StoreTopicThroughHandler(benchmark::State& state) {
  FixedValueHandler handler;
  StoreRepeatedly(state, &handler);
}
BENCHMARK(BM_StoreTopicThroughHandler)
    ->Args({22, 5})
    ->Args({1, 13107})
    ->ArgNames({"paragraphs", "crossrefs"});

}  // namespace
}  // namespace kolt::bench
