// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_STREAM_STREAM_STATUS_H_
#define KOLT_STREAM_STREAM_STATUS_H_

#include <cstdint>

namespace kolt {

// The state of a stream: ok from initialisation, else the code of the failure
// that the stream's error hook recorded.
enum StreamStatus : std::int16_t {
  StreamOk = 0,
  StreamAccessError = -1,  // the system refused a read, write, seek or size query
  StreamInitError = -2,    // open or create failed
  StreamReadError = -3,    // read past the end
  StreamWriteError = -4,   // short write: the disk is full
};

enum OpenMode : std::uint16_t {
  ModeCreate = 0x3C00,    // create, or truncate to length 0, for reading and writing
  ModeOpenRead = 0x3D00,  // open an existing file read-only
};

}  // namespace kolt

#endif  // KOLT_STREAM_STREAM_STATUS_H_
