// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMPILER_DISCARDING_STREAM_H_
#define KOLT_COMPILER_DISCARDING_STREAM_H_

#include <cstddef>
#include <cstdint>

#include "platform/file_system.h"
#include "stream/object_stream.h"

namespace kolt {

// A stream on no file that takes every write and keeps nothing: where the
// compiler's loop writes cross-reference values and patches for a run that
// makes no help file.
class DiscardingStream : public ObjectStream {
 public:
  // The file system is never reached: the stream opens no file.
  DiscardingStream() : ObjectStream(PosixFileSystem()) {}

  void Close() override {}
  void Flush() override {}
  std::int32_t Position() override { return 0; }
  std::int32_t Size() override { return 0; }
  void Seek(std::int32_t /*position*/) override {}
  void WriteThrough(const void* /*source*/, std::size_t /*count*/) override {}
};

}  // namespace kolt

#endif  // KOLT_COMPILER_DISCARDING_STREAM_H_
