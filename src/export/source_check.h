// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_SOURCE_CHECK_H_
#define KOLT_EXPORT_SOURCE_CHECK_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/status.h"

namespace kolt {

// Compiles the source as kolt would and compares the help file it gives
// with `helpFile`: Ok when the bytes are the same; otherwise kRejected with
// why not, the first byte that differs named by the field it lies in.
Status CheckCompiledSource(std::string_view source, std::span<const unsigned char> helpFile);

// The field of a help file that holds the byte at `offset`, as a reader
// would name it ("the header's size field", "topic 2's paragraph 1's wrap
// flag"), found by walking the file's records.
std::string FieldAt(std::span<const unsigned char> helpFile, std::size_t offset);

}  // namespace kolt

#endif  // KOLT_EXPORT_SOURCE_CHECK_H_
