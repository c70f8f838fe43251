// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELP_HELP_FILE_H_
#define KOLT_HELP_HELP_FILE_H_

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "kolt/help_layout.h"
#include "kolt/help_read_result.h"
#include "kolt/help_topic.h"

namespace kolt {
class FileSystem;
class TopicRecord;
struct TopicView;
}  // namespace kolt

namespace kolt::help {

// An open help file, read-only. Opening checks the header and reads the
// index; each topic is read when it is asked for, and a topic that cannot be
// read leaves the file usable for the others.
//
// A HelpFile is not safe to use from two threads at once (it owns one read
// position); distinct HelpFiles are independent.
class HelpFile {
 public:
  static ReadResult<HelpFile> Open(std::string_view path);
  // The same through a file system of the program's own (kolt's tools pass
  // theirs, tests one in memory); it must outlive the HelpFile.
  static ReadResult<HelpFile> Open(kolt::FileSystem& fileSystem, std::string_view path);
  // A help file held in memory; the bytes are copied.
  static ReadResult<HelpFile> FromBytes(std::span<const unsigned char> bytes);

  HelpFile(HelpFile&&) noexcept;
  HelpFile& operator=(HelpFile&&) noexcept;
  ~HelpFile();

  // The index: every context number, ascending.
  std::span<const std::uint16_t> ContextNumbers() const;

  // The topic that a context number leads to; kNoSuchTopic when the index
  // has none.
  ReadResult<Topic> FindTopic(std::uint16_t contextNumber);

  // Topics in file order, one at a time (memory bounded by one topic): the
  // first record is at FirstTopicPosition(); each topic's End is where the
  // next begins; the walk ends when a position reaches EndOfTopics().
  std::int32_t FirstTopicPosition() const;
  std::int32_t EndOfTopics() const;
  ReadResult<Topic> TopicAt(std::int32_t position);

  // For kolt's own tools and this library's C interface, which read topics
  // as the help file layer views them: the topic decoded into record,
  // without a copy into a Topic. The view, its context numbers included,
  // stays valid until record is used again or the HelpFile goes.
  ReadResult<kolt::TopicView> ReadTopicAt(std::int32_t position, kolt::TopicRecord& record);
  ReadResult<kolt::TopicView> ReadTopic(std::uint16_t contextNumber, kolt::TopicRecord& record);

  // Every topic in file order (convenience; memory grows with the file).
  // The first topic that cannot be read fails the whole call.
  ReadResult<std::vector<Topic>> AllTopics();

 private:
  class Reader;
  explicit HelpFile(std::unique_ptr<Reader> reader);

  std::unique_ptr<Reader> reader_;
};

}  // namespace kolt::help

#endif  // KOLT_HELP_HELP_FILE_H_
