#include "viewer/help_document.h"

#include <algorithm>
#include <utility>

#include "helpformat/help_file_damage.h"
#include "helpformat/help_file_reader.h"
#include "helpformat/topic_text.h"
#include "layout/topic_layout.h"

namespace kolt {
namespace {

ReadResult<std::vector<HelpTopic>> LoadAllTopics(HelpFileReader& reader) {
  TopicRecordWalk walk = reader.WalkTopicRecords();
  if (walk.Damage) return *walk.Damage;
  std::vector<HelpTopic> topics;
  for (WalkedTopic& record : walk.Topics) {
    topics.push_back({record.Position, std::move(record.Topic), {}, {}});
  }
  return topics;
}

std::optional<std::size_t> TopicAtPosition(const std::vector<HelpTopic>& topics,
                                           std::int32_t position) {
  auto found = std::lower_bound(
      topics.begin(), topics.end(), position,
      [](const HelpTopic& topic, std::int32_t value) { return topic.Position < value; });
  if (found == topics.end() || found->Position != position) return std::nullopt;
  return static_cast<std::size_t>(found - topics.begin());
}

}  // namespace

ReadResult<HelpDocument> HelpDocument::Load(FileSystem& fileSystem, const std::string& path) {
  auto opened = HelpFileReader::Open(fileSystem, path);
  if (!opened) return opened.Error();
  HelpFileReader& reader = opened.Value();
  auto loaded = LoadAllTopics(reader);
  if (!loaded) return loaded.Error();
  std::vector<HelpTopic>& topics = loaded.Value();
  const ContextIndex& index = reader.Index();
  for (std::uint16_t slot = 0; slot < index.EntryCount(); ++slot) {
    std::optional<std::size_t> topic = TopicAtPosition(topics, index.Positions()[slot]);
    if (!topic) {
      return ReadError{ReadErrorKind::kDamaged,
                       DamagedHelpFileText("a context number points at no topic record.")};
    }
    topics[*topic].ContextNumbers.push_back(index.ContextNumbers()[slot]);
  }
  return HelpDocument(std::move(topics));
}

HelpDocument::HelpDocument(std::vector<HelpTopic> topics) : topics_(std::move(topics)) {
  for (std::size_t topic = 0; topic < topics_.size(); ++topic) {
    topics_[topic].Text = TopicText(*topics_[topic].Record);
    for (std::uint16_t number : topics_[topic].ContextNumbers) index_.push_back({number, topic});
  }
  std::sort(index_.begin(), index_.end(), [](const IndexEntry& a, const IndexEntry& b) {
    return a.ContextNumber < b.ContextNumber;
  });
}

std::optional<std::size_t> HelpDocument::FindTopic(std::uint16_t contextNumber) const {
  auto found = std::lower_bound(
      index_.begin(), index_.end(), contextNumber,
      [](const IndexEntry& entry, std::uint16_t value) { return entry.ContextNumber < value; });
  if (found == index_.end() || found->ContextNumber != contextNumber) return std::nullopt;
  return found->Topic;
}

}  // namespace kolt
