// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_FUZZ_FUZZ_CHECK_H_
#define KOLT_FUZZ_FUZZ_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// The entry point libFuzzer calls with each input; every target defines it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace kolt::fuzzing {

// A property every input must keep. A broken one is a finding: the fuzzer
// stops on the abort and saves the input that broke it.
inline void Require(bool holds, std::string_view property) {
  if (holds) return;
  std::fprintf(stderr, "Property broken: %.*s\n", static_cast<int>(property.size()),
               property.data());
  std::abort();
}

// How many times the text occurs in the bytes.
inline std::size_t Occurrences(std::string_view bytes, std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = bytes.find(text); at != std::string_view::npos;
       at = bytes.find(text, at + text.size())) {
    ++count;
  }
  return count;
}

}  // namespace kolt::fuzzing

#endif  // KOLT_FUZZ_FUZZ_CHECK_H_
