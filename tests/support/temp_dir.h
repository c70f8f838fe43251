// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_SUPPORT_TEMP_DIR_H_
#define KOLT_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>
#include <string_view>

namespace kolt::testing {

// A fresh directory under /tmp, removed with everything in it at the end of
// the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of a name inside the directory.
  std::string operator/(std::string_view name) const;

 private:
  std::string path_;
};

// Whole files as bytes.
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);

// Bytes as hexadecimal pairs, 16 to a line with offsets: readable diffs when
// a golden comparison fails.
std::string HexDump(std::string_view bytes);

}  // namespace kolt::testing

#endif  // KOLT_TESTS_SUPPORT_TEMP_DIR_H_
