// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_SYMBOLS_TOPIC_SYMBOLS_H_
#define KOLT_SYMBOLS_TOPIC_SYMBOLS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "report/messages.h"
#include "source/line_ends.h"
#include "stream/object_stream.h"

namespace kolt {

// A topic name of the source and the context number kolt gives it.
struct TopicSymbol {
  std::string Name;  // as written in the header
  std::uint16_t Value = 0;

  friend bool operator==(const TopicSymbol&, const TopicSymbol&) = default;
};

// Runs the compiler's own loop over a help source, writing nothing, and
// returns every topic name in source order (header by header, each header's
// names from left to right) with its context number: the numbers of the
// help file that kolt makes from the same source. A source that kolt
// refuses is refused here with the same message, through `messages`, which
// ends the run (FatalExit).
std::vector<TopicSymbol> CollectTopicSymbols(ObjectStream& source, LineEnds lineEnds,
                                             Messages& messages);

// The same for the help source at path, opened as kolt opens its source.
std::vector<TopicSymbol> ReadSymbols(const std::string& path, Messages& messages,
                                     FileSystem& fileSystem);

}  // namespace kolt

#endif  // KOLT_SYMBOLS_TOPIC_SYMBOLS_H_
