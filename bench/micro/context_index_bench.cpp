// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Entering context numbers in the help file's index, the most it holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "helpformat/context_index.h"
#include "helpformat/help_file_format.h"

namespace kolt::bench {
namespace {

// Times two operations of ContextIndex: filling an empty index with the numbers from 1 to a given
// count in a chosen order, and finding slots in an index filled beforehand. The order travels
// through the benchmark arguments as an integer and is cast back, and one number builder feeds
// both benchmarks.
enum Order { kAscending, kDescending, kRandom };

std::vector<std::uint16_t> ContextNumbers(Order order, std::size_t count) {
  std::vector<std::uint16_t> numbers(count);
  std::iota(numbers.begin(), numbers.end(), std::uint16_t{1});
  if (order == kDescending) std::reverse(numbers.begin(), numbers.end());
  // The fixed seed gives the same shuffle in each run, so that runs can be compared.
  if (order == kRandom) std::shuffle(numbers.begin(), numbers.end(), std::mt19937(1));
  return numbers;
}

void BM_SetEntry(benchmark::State& state) {
  auto order = static_cast<Order>(state.range(0));
  auto numbers = ContextNumbers(order, static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    // Each pass needs a new index, since the numbers would otherwise be there already; building
    // and destroying it is part of the time.
    ContextIndex index;
    std::int32_t position = 12;
    for (std::uint16_t number : numbers) index.SetEntry(number, position++);
    benchmark::DoNotOptimize(index.ContextNumbers().data());  // the slots up to date
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(numbers.size()));
}
BENCHMARK(BM_SetEntry)
    ->ArgsProduct({{kAscending, kDescending, kRandom}, {kMaxIndexEntries / 10, kMaxIndexEntries}})
    ->ArgNames({"order", "count"});

void BM_FindSlot(benchmark::State& state) {
  ContextIndex index;
  auto numbers = ContextNumbers(kRandom, kMaxIndexEntries);
  for (std::uint16_t number : numbers) index.SetEntry(number, 12);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(index.FindSlot(numbers[next]));
    // Wraps to the first number after the last, so the lookups can go on for as many iterations as
    // the library asks.
    next = next + 1 == numbers.size() ? 0 : next + 1;
  }
}
BENCHMARK(BM_FindSlot);

}  // namespace
}  // namespace kolt::bench
