// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_SOURCE_SOURCE_FIXTURE_H_
#define KOLT_TESTS_SOURCE_SOURCE_FIXTURE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/memory_file_system.h"
#include "report/messages.h"
#include "source/line_ends.h"
#include "source/line_reader.h"
#include "stream/named_file_stream.h"

namespace kolt::testing {

// A help source put in a file on a disk in memory and opened the way a run
// opens it: a named
// stream, the source examined, a line reader whose count the messages show.
class SourceFixture {
 public:
  explicit SourceFixture(std::string_view bytes, std::size_t bufferSize = 1024) {
    disk_.Put("HELP.TXT", bytes);
    stream_ = std::make_unique<NamedFileStream>(messages_, disk_, "HELP.TXT", "HELP.TXT",
                                                ModeOpenRead, bufferSize);
    LineEnds lineEnds = ExamineSource(*stream_, disk_);
    lines_ = std::make_unique<LineReader>(*stream_, lineEnds);
    messages_.SetLineCountSource(lines_->SourceLineCountSource());
  }

  LineReader& lines() { return *lines_; }
  ObjectStream& stream() { return *stream_; }
  Messages& messages() { return messages_; }
  // Everything the messages printed.
  const std::string& printed() const { return console_.text(); }

 private:
  MemoryFileSystem disk_;
  CapturingConsole console_;
  Messages messages_{console_};
  std::unique_ptr<NamedFileStream> stream_;
  std::unique_ptr<LineReader> lines_;
};

// n bytes cycling through the small letters, so that a wrong cut shows.
inline std::string Letters(std::size_t n) {
  std::string text(n, 'a');
  for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<char>('a' + i % 26);
  return text;
}

}  // namespace kolt::testing

#endif  // KOLT_TESTS_SOURCE_SOURCE_FIXTURE_H_
