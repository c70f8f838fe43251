// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "support/temp_dir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kolt::testing {

// Gives tests a scratch directory and helpers for whole files and bytes. The constructor's path_
// is the base for the paths operator/ builds, which can go straight to the file helpers, and the
// destructor deletes the tree. Failing to create the directory or open a file throws.
TempDir::TempDir() {
  char pattern[] = "/tmp/kolt-test-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, remove_all reports file system errors without throwing; an exception
  // leaving a destructor would end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  return lstat(path.c_str(), &info) == 0;
}

std::string HexDump(std::string_view bytes) {
  std::string out;
  char cell[32];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) {
      std::snprintf(cell, sizeof cell, "%s%06zx:", i == 0 ? "" : "\n", i);
      out += cell;
    }
    // Where char is signed, E9 would print as ffffffe9 without the cast.
    std::snprintf(cell, sizeof cell, " %02x", static_cast<unsigned char>(bytes[i]));
    out += cell;
  }
  return out;
}

}  // namespace kolt::testing
