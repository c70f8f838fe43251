// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_STANDARD_STREAMS_H_
#define KOLT_PLATFORM_STANDARD_STREAMS_H_

#include <cstddef>
#include <span>

#include "platform/console.h"

namespace kolt {

// Standard error of this process, for the tools that log beside a protocol
// on standard output. Unbuffered, one write(2) per call, failures ignored.
Console& StandardError();

// Reads what standard input has ready, at most the span's size, waiting for
// at least one byte. 0 at its end; a read the system refuses counts as the
// end too, since nothing more can come from it.
std::size_t ReadStandardInput(std::span<char> into);

}  // namespace kolt

#endif  // KOLT_PLATFORM_STANDARD_STREAMS_H_
