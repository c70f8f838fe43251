// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_VIEWER_HELP_DOCUMENT_H_
#define KOLT_VIEWER_HELP_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "helpformat/compiled_topic.h"
#include "helpformat/topic_view.h"
#include "platform/file_system.h"

namespace kolt {

// One topic record of a help file: where it is and the numbers that name it.
struct HelpTopic {
  std::int32_t Position = 0;                  // where its record begins in the file
  std::vector<std::uint16_t> ContextNumbers;  // ascending; none for a topic without a name
};

// A slot of the file's index: a context number and its topic.
struct IndexEntry {
  std::uint16_t ContextNumber = 0;
  std::size_t Topic = 0;  // its place in Topics()

  friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};

// A help file for a viewer that shows it, lists its index and searches all
// its text. The file is mapped, not copied, and checked whole when it is
// loaded; after that the document keeps where each topic record begins and
// the index, and reads a topic's record, as the reader library does, when
// it is asked for (the last one asked for stays).
class HelpDocument {
 public:
  // Maps and checks the file. Anything wrong with it (the one verdict of
  // JudgeSurvey and JudgeTopic) comes back as the Status that tells what.
  static Result<HelpDocument> Load(FileSystem& fileSystem, const std::string& path);

  // A document of topics already in memory, in file order, each with its
  // context numbers.
  struct TopicInMemory {
    std::vector<std::uint16_t> ContextNumbers;
    std::unique_ptr<CompiledTopic> Record;
  };
  explicit HelpDocument(std::vector<TopicInMemory> topics);

  HelpDocument(HelpDocument&&) noexcept;
  HelpDocument& operator=(HelpDocument&&) noexcept;
  ~HelpDocument();

  std::span<const HelpTopic> Topics() const { return topics_; }
  // In ascending order of context number.
  std::span<const IndexEntry> Index() const { return index_; }
  // The topic that the context number names, if any.
  std::optional<std::size_t> FindTopic(std::uint16_t contextNumber) const;

  // A topic as the help file layer views it, valid until the next call
  // (a record that no longer reads, the file having been checked whole,
  // shows as an empty topic); and the text of all its paragraphs, likewise.
  TopicView Record(std::size_t topic) const;
  std::string_view Text(std::size_t topic) const { return Record(topic).Text; }

  class Source;

 private:
  HelpDocument(std::unique_ptr<Source> source, std::vector<HelpTopic> topics);
  void BuildIndex();

  std::unique_ptr<Source> source_;
  std::vector<HelpTopic> topics_;
  std::vector<IndexEntry> index_;
};

}  // namespace kolt

#endif  // KOLT_VIEWER_HELP_DOCUMENT_H_
