// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_TOPIC_CATALOG_H_
#define KOLT_EXPORT_TOPIC_CATALOG_H_

#include <kolt/help_file.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/topic_names.h"
#include "helpformat/topic_view.h"

namespace kolt {

// What every export needs to know of all topics before it writes the first:
// in file order, each topic's place, numbers, title and the name its page
// or anchor is known by. It grows with the index, not with the text.
struct CatalogEntry {
  std::int32_t Position = 0;
  std::vector<std::uint16_t> ContextNumbers;
  std::string Title;  // UTF-8: the first line of its text that shows something
  std::string Slug;   // letters, digits, "-" and "_"; unique in any letter case
};

class TopicCatalog {
 public:
  // Reads every topic record once, in file order; the first that cannot be
  // read gives the reader's error.
  static help::ReadResult<TopicCatalog> Read(help::HelpFile& file, const TopicNames& names);

  const std::vector<CatalogEntry>& Entries() const { return entries_; }
  // The topic that the index gives the context number, by its place in
  // Entries().
  std::optional<std::size_t> TopicOf(std::uint16_t contextNumber) const;
  // A title for people: the topic's own, else one made of its number.
  std::string ShownTitle(std::size_t topic) const;
  // For context numbers that cross-references lead to, the first shown text
  // of one that could be a topic name (letters, digits and underscores): the
  // name the author most likely gave the topic.
  const std::map<std::uint16_t, std::string>& ShownNames() const { return shownNames_; }

 private:
  void NoteShownNames(const TopicView& topic);

  std::vector<CatalogEntry> entries_;
  std::vector<std::pair<std::uint16_t, std::size_t>> byNumber_;  // ascending
  std::map<std::uint16_t, std::string> shownNames_;
};

// Reads the catalog's topics in file order into one reused record and hands
// each to `visit` with its place in Entries(); the first that cannot be read
// stops the walk with the reader's error.
template <typename Visit>
help::ReadResult<bool> ForEachTopic(help::HelpFile& file, const TopicCatalog& catalog,
                                    Visit&& visit) {
  TopicRecord record;
  for (std::size_t topic = 0; topic < catalog.Entries().size(); ++topic) {
    help::ReadResult<TopicView> read = file.ReadTopicAt(catalog.Entries()[topic].Position, record);
    if (!read) return read.Error();
    visit(topic, read.Value());
  }
  return true;
}

// What a topic name becomes in a file name or an anchor: letters, digits,
// "-" and "_" kept, any other byte as "x" and its two hexadecimal digits.
std::string SlugOf(std::string_view name);

}  // namespace kolt

#endif  // KOLT_EXPORT_TOPIC_CATALOG_H_
