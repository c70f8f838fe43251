// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_BENCH_MICRO_BENCH_FILES_H_
#define KOLT_BENCH_MICRO_BENCH_FILES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kolt::bench {

// A file in a fresh temporary directory, removed with the object.
class ScratchFile {
 public:
  explicit ScratchFile(std::string_view contents = {});
  ~ScratchFile();
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string directory_;
  std::string path_;
};

// Help source text of `lines` lines (CR LF), words of a fixed vocabulary,
// about `lineLength` bytes a line; every `markEvery`-th line (0: none) holds
// a cross-reference mark. The same arguments give the same text.
std::string SourceText(std::size_t lines, std::size_t lineLength, std::size_t markEvery);

}  // namespace kolt::bench

#endif  // KOLT_BENCH_MICRO_BENCH_FILES_H_
