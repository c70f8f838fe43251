// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "micro/bench_files.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kolt::bench {
namespace {

// Supplies benchmarks with input: repeatable source text made by cycling through a fixed word
// list, and a temporary file that holds given bytes while its object lives.
constexpr std::array<std::string_view, 16> kWords = {
    "the",    "help", "window", "press", "key",    "to",     "open", "file",
    "select", "menu", "topic",  "text",  "cursor", "editor", "and",  "close"};

}  // namespace

ScratchFile::ScratchFile(std::string_view contents) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kolt-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the pattern must be a writable string and names the new
  // directory only after the call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  directory_ = pattern;
  path_ = directory_ + "/file.txt";
  std::ofstream out(path_, std::ios::binary);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
}

ScratchFile::~ScratchFile() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

std::string SourceText(std::size_t lines, std::size_t lineLength, std::size_t markEvery) {
  std::string text;
  std::size_t word = 0;
  for (std::size_t line = 0; line < lines; ++line) {
    std::size_t start = text.size();
    if (markEvery != 0 && line % markEvery == 0) text += "see {the index:Index} ";
    // The length is tested before a word goes in, so a line can overshoot: for 20, "the help
    // window press " makes 22 bytes, plus CR LF.
    while (text.size() - start < lineLength) {
      text += kWords[word++ % kWords.size()];
      text += ' ';
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace kolt::bench
