// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "viewer/help_document.h"

#include <algorithm>
#include <utility>

#include "helpformat/help_file_reader.h"
#include "helpformat/help_file_survey.h"
#include "helpformat/help_file_verdict.h"
#include "platform/file_system.h"
#include "platform/mapped_file.h"
#include "platform/memory_file_system.h"

namespace kolt {

// Where the records come from: memory, or the mapped file.
class HelpDocument::Source {
 public:
  virtual ~Source() = default;
  virtual TopicView Read(std::size_t topic) = 0;
};

namespace {

class MemorySource final : public HelpDocument::Source {
 public:
  explicit MemorySource(std::vector<TopicRecord> records) : records_(std::move(records)) {}

  TopicView Read(std::size_t topic) override { return records_[topic].View(); }

 private:
  std::vector<TopicRecord> records_;
};

// The mapped file, read through the help file reader; the last record read
// is kept, so that the topic on screen is not read again for every frame.
class MappedSource final : public HelpDocument::Source {
 public:
  MappedSource(MappedFile file, std::unique_ptr<MemoryFileSystem> files, HelpFileReader reader,
               std::vector<std::int32_t> positions)
      : file_(std::move(file)),
        files_(std::move(files)),
        reader_(std::move(reader)),
        positions_(std::move(positions)) {}

  TopicView Read(std::size_t topic) override {
    if (cached_ && cachedTopic_ == topic) return *cached_;
    Result<TopicView> read = reader_.ReadTopicAt(positions_[topic], record_);
    // The file was checked whole when it was loaded: a record that no
    // longer reads shows as an empty topic.
    cached_ = read ? read.Value() : TopicView{};
    cachedTopic_ = topic;
    return *cached_;
  }

 private:
  MappedFile file_;
  std::unique_ptr<MemoryFileSystem> files_;
  HelpFileReader reader_;
  std::vector<std::int32_t> positions_;
  TopicRecord record_;
  std::size_t cachedTopic_ = 0;
  std::optional<TopicView> cached_;
};

Status CannotOpenHelpFile(int systemError = 0) {
  return Status{StatusCode::kCannotOpen, "Could not open the help file.", systemError};
}

std::vector<HelpTopic> TopicsOf(const HelpFileSurvey& survey) {
  std::vector<HelpTopic> topics;
  topics.reserve(survey.RecordCount());
  for (std::int32_t position : survey.RecordPositions) {
    std::vector<std::uint16_t> numbers = survey.ContextNumbersAt(position);
    std::ranges::sort(numbers);
    topics.push_back({position, std::move(numbers)});
  }
  return topics;
}

std::optional<Status> JudgeTopics(HelpFileReader& reader, const HelpFileSurvey& survey) {
  TopicRecord held;
  for (std::size_t record = 0; record < survey.RecordCount(); ++record) {
    Result<SurveyedTopic> topic = LoadSurveyedTopic(reader, survey, record, held);
    if (!topic) return topic.Error();
    if (auto damage = JudgeTopic(survey, topic.Value().Topic)) return damage;
  }
  return std::nullopt;
}

}  // namespace

// The whole file is checked through ordinary reads, which keep no page of
// it; only then is it mapped, and a topic's pages are read when it is shown.
Result<HelpDocument> HelpDocument::Load(FileSystem& fileSystem, const std::string& path) {
  auto checked = HelpFileReader::Open(fileSystem, path);
  if (!checked) return checked.Error();
  HelpFileSurvey survey = SurveyHelpFile(checked.Value());
  if (auto damage = JudgeSurvey(survey)) return *damage;
  if (auto damage = JudgeTopics(checked.Value(), survey)) return *damage;
  Result<MappedFile> file = fileSystem.Map(path);
  if (!file) return CannotOpenHelpFile(file.Error().SystemError);
  // The mapped bytes, read in place as a file of their own.
  constexpr const char* kMappedName = "mapped help file";
  auto files = std::make_unique<MemoryFileSystem>();
  files->PutView(kMappedName, file.Value().Bytes());
  auto opened = HelpFileReader::Open(*files, kMappedName);
  if (!opened) return opened.Error();
  std::vector<HelpTopic> topics = TopicsOf(survey);
  auto source =
      std::make_unique<MappedSource>(std::move(file).Value(), std::move(files),
                                     std::move(opened.Value()), std::move(survey.RecordPositions));
  return HelpDocument(std::move(source), std::move(topics));
}

HelpDocument::HelpDocument(std::unique_ptr<Source> source, std::vector<HelpTopic> topics)
    : source_(std::move(source)), topics_(std::move(topics)) {
  BuildIndex();
}

HelpDocument::HelpDocument(std::vector<TopicInMemory> topics) {
  std::vector<TopicRecord> records;
  std::int32_t position = 12;
  for (TopicInMemory& topic : topics) {
    topics_.push_back({position++, std::move(topic.ContextNumbers)});
    records.emplace_back(*topic.Record);
  }
  source_ = std::make_unique<MemorySource>(std::move(records));
  BuildIndex();
}

HelpDocument::HelpDocument(HelpDocument&&) noexcept = default;
HelpDocument& HelpDocument::operator=(HelpDocument&&) noexcept = default;
HelpDocument::~HelpDocument() = default;

void HelpDocument::BuildIndex() {
  for (std::size_t topic = 0; topic < topics_.size(); ++topic) {
    for (std::uint16_t number : topics_[topic].ContextNumbers) index_.push_back({number, topic});
  }
  std::ranges::sort(index_, {}, &IndexEntry::ContextNumber);
}

std::optional<std::size_t> HelpDocument::FindTopic(std::uint16_t contextNumber) const {
  auto found = std::ranges::lower_bound(index_, contextNumber, {}, &IndexEntry::ContextNumber);
  if (found == index_.end() || found->ContextNumber != contextNumber) return std::nullopt;
  return found->Topic;
}

TopicView HelpDocument::Record(std::size_t topic) const {
  TopicView view = source_->Read(topic);
  view.ContextNumbers = topics_[topic].ContextNumbers;
  return view;
}

}  // namespace kolt
