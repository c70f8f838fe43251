// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_TOPIC_NAMES_H_
#define KOLT_EXPORT_TOPIC_NAMES_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "common/status.h"
#include "platform/file_system.h"

namespace kolt {

// The name of each context number, from a header that kolt-symbols wrote
// or from the help source itself. A number that several names share keeps
// the last one, as the help file's index keeps the last topic.
using TopicNames = std::map<std::uint16_t, std::string>;

// Reads the names: a file that begins like kolt-symbols' headers is read
// as one, anything else as a help source, read as kolt reads it. When it
// cannot, the message is the text to report.
Result<TopicNames> ReadTopicNames(const std::string& path, FileSystem& fileSystem);

// The names of a kolt-symbols header: each constant's topic name (the
// quoted one after a mangled constant), the macro prefix of a C header
// taken off.
TopicNames ParseSymbolHeader(std::string_view header);

}  // namespace kolt

#endif  // KOLT_EXPORT_TOPIC_NAMES_H_
