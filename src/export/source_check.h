// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_SOURCE_CHECK_H_
#define KOLT_EXPORT_SOURCE_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "platform/file_system.h"

namespace kolt {

// A help file's bytes, read where they are wanted a window at a time, so
// that walking or comparing a large file holds little of it.
class HelpFileBytes {
 public:
  HelpFileBytes(FileSystem& files, FileHandle handle, std::size_t size);

  std::size_t Size() const { return size_; }
  // Copies the bytes from `at` on into `into`, which must lie within Size;
  // false once the system refused a read (Error says why).
  bool Read(std::size_t at, std::span<unsigned char> into);
  // The bytes from `at` on, as many as the window holds of them up to
  // `count` (which must lie within Size): empty once a read was refused.
  std::span<const unsigned char> View(std::size_t at, std::size_t count);
  // The 16-bit field at `at`: none where it does not lie within the file
  // or cannot be read.
  std::optional<std::int16_t> Signed16(std::size_t at);
  const Status& Error() const { return error_; }

 private:
  bool Fill(std::size_t at, std::size_t wanted);

  FileSystem& files_;
  FileHandle handle_;
  std::size_t size_;
  std::vector<unsigned char> window_;
  std::size_t windowStart_ = 0;
  std::size_t windowLength_ = 0;
  Status error_;
};

// Hands over a source a piece at a time: appends the next piece and gives
// true, or false once there is no more (also where the rest cannot be made;
// the maker keeps why).
using SourcePieces = std::function<bool(std::string& into)>;

// Compiles the source as kolt would, reading its pieces as kolt asks for
// them, and compares the help file it gives with `original` as its bytes
// come: Ok when the bytes are the same; kRejected with why not, the first
// byte that differs named by the field it lies in; or the failure to read
// the original. What is held is one piece, kolt's own buffers and the
// bytes kolt has written and not yet set right (the placeholders of
// cross-references to topics still to come).
Status CheckCompiledSource(const SourcePieces& source, HelpFileBytes& original);
// The same for a source and a help file held in memory.
Status CheckCompiledSource(std::string_view source, std::span<const unsigned char> helpFile);

// The field of a help file that holds the byte at `offset`, as a reader
// would name it ("the header's size field", "topic 2's paragraph 1's wrap
// flag"), found by walking the file's records.
std::string FieldAt(HelpFileBytes& helpFile, std::size_t offset);
std::string FieldAt(std::span<const unsigned char> helpFile, std::size_t offset);

}  // namespace kolt

#endif  // KOLT_EXPORT_SOURCE_CHECK_H_
