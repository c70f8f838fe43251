// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_file_reader.h"

#include "helpformat/help_file_damage.h"
#include "helpformat/help_file_format.h"
#include "helpformat/help_file_header.h"

namespace kolt {

// A plain stream whose hook only records the failure; the reader clears it
// after a failed load so that the next one can go ahead.
class HelpFileReader::Stream : public ObjectStream {
 public:
  explicit Stream(FileSystem& fileSystem) : ObjectStream(fileSystem) {}
  // The load functions judge a load by the stream's status, so a failure left standing would be
  // blamed on the next load too.
  void ClearFailure() { SetStatus(StreamOk); }
};

namespace {

constexpr std::size_t kReadBufferSize = 4096;

Status Damaged(std::string_view fault) {
  return Status{StatusCode::kDamaged, DamagedHelpFileText(fault)};
}

}  // namespace

// Takes a stream that is already open. index_ stays null until ReadHeaderAndIndex succeeds, so
// Index and FindTopic must not be used before that.
HelpFileReader::HelpFileReader(std::unique_ptr<Stream> stream, std::int32_t fileSize)
    : stream_(std::move(stream)), fileSize_(fileSize) {}
// The moves and the destructor are defined here because the header only declares Stream, and
// destroying a unique_ptr needs the complete type.
HelpFileReader::HelpFileReader(HelpFileReader&&) noexcept = default;
HelpFileReader& HelpFileReader::operator=(HelpFileReader&&) noexcept = default;
HelpFileReader::~HelpFileReader() = default;

Result<HelpFileReader> HelpFileReader::Open(FileSystem& fileSystem, const std::string& path) {
  auto stream = std::make_unique<Stream>(fileSystem);
  stream->Initialise(path, ModeOpenRead, kReadBufferSize);
  if (stream->Status() != StreamOk) {
    return Status{StatusCode::kCannotOpen, "Could not open the help file.", stream->ErrorDetail()};
  }
  // The size and the magic are both fetched before one status check; isHelpFile means something
  // only once that check has passed.
  std::int32_t fileSize = stream->Size();
  bool isHelpFile = StartsWithMagic(*stream);
  if (stream->Status() != StreamOk) {
    return Status{StatusCode::kCannotRead, "Could not read the help file.", stream->ErrorDetail()};
  }
  if (!isHelpFile) return Status{StatusCode::kNotHelpFile, "Not a help file."};
  HelpFileReader reader(std::move(stream), fileSize);
  // The reader is built first because this call fills its fields. On an error it is dropped here
  // together with the stream, so no half-loaded reader gets out.
  if (auto error = reader.ReadHeaderAndIndex()) return *error;
  return reader;
}

std::optional<Status> HelpFileReader::ReadHeaderAndIndex() {
  // Tested before the two fields are read, so that a file cut off inside its header counts as
  // damaged, not as unreadable.
  if (fileSize_ < kHeaderLength) return Damaged("the header is incomplete.");
  stream_->Seek(kHeaderSizeOffset);
  storedSize_ = stream_->ReadI32();
  indexStart_ = stream_->ReadI32();
  if (stream_->Status() != StreamOk) {
    return Status{StatusCode::kCannotRead, "Could not read the help file."};
  }
  // With a bias of 8, a 100-byte file may store up to 92, and 93 is refused. A smaller value
  // passes here and is left to JudgeSurvey. Subtracting from the file size avoids the overflow
  // that adding to a huge stored size could cause.
  if (storedSize_ < 0 || storedSize_ > fileSize_ - kHeaderSizeBias) {
    return Damaged("the file is shorter than its header says.");
  }
  // indexStart_ is still unchecked at this point; LoadIndexRecord tests its range before it seeks
  // there.
  auto loaded = LoadIndexRecord(*stream_, indexStart_);
  if (!loaded) return loaded.Error();
  index_ = std::move(loaded.Value());
  return std::nullopt;
}

// The position comes back as the index holds it; whether a topic record begins there shows only
// when it is loaded.
std::optional<std::int32_t> HelpFileReader::FindTopic(std::uint16_t contextNumber) const {
  return index_->PositionOf(contextNumber);
}

Result<LoadedTopic> HelpFileReader::LoadTopicAt(std::int32_t position) {
  auto loaded = LoadTopicRecord(*stream_, position, indexStart_);
  if (!loaded) stream_->ClearFailure();
  return loaded;
}

Result<TopicView> HelpFileReader::ReadTopicAt(std::int32_t position, TopicRecord& record) {
  Result<std::int32_t> end = LoadTopicRecord(*stream_, position, indexStart_, record);
  if (!end) {
    stream_->ClearFailure();
    return end.Error();
  }
  TopicView view = record.View();
  view.Position = position;
  view.End = end.Value();
  return view;
}

Result<LoadedTopic> HelpFileReader::LoadTopic(std::uint16_t contextNumber) {
  std::optional<std::int32_t> position = FindTopic(contextNumber);
  if (!position) {
    return Status{StatusCode::kNoSuchTopic,
                  "No topic has the context number " + std::to_string(contextNumber) + "."};
  }
  return LoadTopicAt(*position);
}

TopicRecordWalk HelpFileReader::WalkTopicRecords() {
  TopicRecordWalk walk;
  walk.End = kFirstTopicPosition;
  // Each record's end is the next one's start: with the index at 100, records might run from 12 to
  // 60 and from 60 to 100. A successful load moves End forward and not past the index, so the loop
  // ends. An index at the first topic position gives an empty walk without damage.
  while (walk.End < IndexStart()) {
    Result<LoadedTopic> loaded = LoadTopicAt(walk.End);
    if (!loaded) {
      walk.Damage = loaded.Error();
      break;
    }
    std::int32_t end = loaded.Value().End;
    // walk.End is still this record's start here, so it must be stored before the next line moves
    // it on.
    walk.Topics.push_back({walk.End, end, std::move(loaded.Value().Topic)});
    walk.End = end;
  }
  return walk;
}

}  // namespace kolt
