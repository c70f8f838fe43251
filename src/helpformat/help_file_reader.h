// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_HELP_FILE_READER_H_
#define KOLT_HELPFORMAT_HELP_FILE_READER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "helpformat/context_index.h"
#include "helpformat/help_record_loader.h"
#include "platform/file_system.h"

namespace kolt {

// A topic record found by walking the records in file order.
struct WalkedTopic {
  std::int32_t Position = 0;
  std::int32_t End = 0;  // where the next record begins
  std::unique_ptr<CompiledTopic> Topic;
};

// Every topic record from the first position up to the index record, or up
// to the first one that cannot be loaded: then Damage says why and End is
// where that record begins.
struct TopicRecordWalk {
  std::vector<WalkedTopic> Topics;
  std::int32_t End = 0;
  std::optional<Status> Damage;
};

// Reads a help file that no one has checked. Opening checks the header and
// loads the index; each topic is loaded on request. Whatever is wrong with
// the file comes back as a Status, and the reader stays usable after a
// failed topic load.
//
// The offsets and lengths inside cross-reference entries are handed out as
// stored: a viewer must check them against the topic's text.
class HelpFileReader {
 public:
  // Opens the file read-only and checks that it is a help file whose header
  // and index are sound.
  static Result<HelpFileReader> Open(FileSystem& fileSystem, const std::string& path);

  HelpFileReader(HelpFileReader&&) noexcept;
  HelpFileReader& operator=(HelpFileReader&&) noexcept;
  ~HelpFileReader();

  std::int32_t FileSize() const { return fileSize_; }
  // The header's size field: the file's length less 8 in a sound file.
  std::int32_t StoredSize() const { return storedSize_; }
  // Where the index record begins; the topic records end there.
  std::int32_t IndexStart() const { return indexStart_; }
  const ContextIndex& Index() const { return *index_; }

  // The position of the topic record of a context number, if it has one.
  std::optional<std::int32_t> FindTopic(std::uint16_t contextNumber) const;
  // The topic record at a position among the topic records; its End is
  // where the next record begins, so a reader can walk them all from
  // kFirstTopicPosition up to IndexStart.
  Result<LoadedTopic> LoadTopicAt(std::int32_t position);
  Result<LoadedTopic> LoadTopic(std::uint16_t contextNumber);
  // The topic record at a position decoded into record, without a topic of
  // its own: the view's Position and End are filled, its ContextNumbers are
  // the caller's to add. It stays valid until record is used again.
  Result<TopicView> ReadTopicAt(std::int32_t position, TopicRecord& record);
  TopicRecordWalk WalkTopicRecords();

 private:
  class Stream;
  HelpFileReader(std::unique_ptr<Stream> stream, std::int32_t fileSize);
  std::optional<Status> ReadHeaderAndIndex();

  std::unique_ptr<Stream> stream_;
  std::int32_t fileSize_ = 0;
  std::int32_t storedSize_ = 0;
  std::int32_t indexStart_ = 0;
  std::unique_ptr<ContextIndex> index_;
};

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_HELP_FILE_READER_H_
