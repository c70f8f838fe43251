// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "kolt/help_file.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "helpformat/help_file_format.h"
#include "helpformat/help_file_reader.h"
#include "helpformat/topic_view.h"
#include "platform/file_system.h"
#include "platform/memory_file_system.h"

namespace kolt::help {
namespace {

// The name of the one file of the file system that holds bytes in memory.
constexpr const char* kBytesFileName = "help file in memory";

// The switch has no default, so a compiler that checks switches over enums can point out a code
// added later that is not handled here.
ErrorKind KindOf(StatusCode kind) {
  switch (kind) {
    case StatusCode::kCannotOpen:
      return ErrorKind::kCannotOpen;
    case StatusCode::kCannotRead:
      return ErrorKind::kCannotRead;
    case StatusCode::kNotHelpFile:
      return ErrorKind::kNotHelpFile;
    case StatusCode::kDamaged:
      return ErrorKind::kDamaged;
    case StatusCode::kNoSuchTopic:
      return ErrorKind::kNoSuchTopic;
    // The readers give none of these; a system failure reads as a failed read.
    case StatusCode::kOk:
    case StatusCode::kCannotWrite:
    case StatusCode::kDiskFull:
    case StatusCode::kRefused:
    case StatusCode::kUnsupported:
    case StatusCode::kRejected:
    case StatusCode::kUsage:
      break;
  }
  // Reached by the codes listed last above, and by any value outside the enumeration.
  return ErrorKind::kCannotRead;
}

// Only the kind is translated. The message and the system's error number pass through as they are.
Error ErrorOf(const Status& error) {
  return Error{KindOf(error.Code), error.Message, error.SystemError};
}

}  // namespace

// The reader and what it reads from: the system's files, or bytes of its
// own. The file system is declared first, so that it outlives the reader's
// stream on it.
class HelpFile::Reader {
 public:
  // Opens path on fileSystem; a file system of the reader's own comes along.
  static ReadResult<std::unique_ptr<Reader>> Open(FileSystem& fileSystem, const std::string& path,
                                                  std::unique_ptr<MemoryFileSystem> owned) {
    // If this fails, owned is destroyed on return together with the file system in it.
    auto opened = HelpFileReader::Open(fileSystem, path);
    if (!opened) return ErrorOf(opened.Error());
    // The constructor is private, which std::make_unique could not reach, hence the plain new.
    return std::unique_ptr<Reader>(new Reader(std::move(owned), std::move(opened.Value())));
  }

  std::span<const std::uint16_t> ContextNumbers() const { return contextNumbers_; }
  // The topics end where the index begins, so this position is the first one past the last topic.
  std::int32_t EndOfTopics() const { return reader_.IndexStart(); }

  // The view rests on two owners: record, which the caller keeps, and numbersAt_, which lives as
  // long as this Reader. Whoever needs the context numbers after the file is gone has to copy
  // them.
  ReadResult<TopicView> ReadTopicAt(std::int32_t position, TopicRecord& record) {
    auto read = reader_.ReadTopicAt(position, record);
    if (!read) return ErrorOf(read.Error());
    auto numbers = numbersAt_.find(position);
    // A position that no index entry leads to is no error: the view is returned without numbers
    // being set here.
    if (numbers != numbersAt_.end()) read.Value().ContextNumbers = numbers->second;
    return read.Value();
  }

  // Looks up only the position and then reads through ReadTopicAt, so that the view also gets all
  // the other context numbers of the same topic.
  ReadResult<TopicView> ReadTopic(std::uint16_t contextNumber, TopicRecord& record) {
    std::optional<std::int32_t> position = reader_.FindTopic(contextNumber);
    if (!position) {
      // The reader's own words for it.
      return ErrorOf(reader_.LoadTopic(contextNumber).Error());
    }
    return ReadTopicAt(*position, record);
  }

  // Reads into scratch_, which the next read of this kind overwrites. That does not disturb the
  // result, since TopicOf copies all it needs, but two such reads must not run at once.
  ReadResult<Topic> FindTopic(std::uint16_t contextNumber) {
    return TopicOf(ReadTopic(contextNumber, scratch_));
  }

  ReadResult<Topic> TopicAt(std::int32_t position) {
    return TopicOf(ReadTopicAt(position, scratch_));
  }

 private:
  // The topic as an application keeps it, read through the same view.
  static ReadResult<Topic> TopicOf(ReadResult<TopicView> read) {
    if (!read) return read.Error();
    const TopicView& view = read.Value();
    Topic topic;
    topic.Position = view.Position;
    topic.End = view.End;
    // From here on the numbers and the paragraph texts are copied, so the Topic depends neither on
    // the record nor on the reader.
    topic.ContextNumbers.assign(view.ContextNumbers.begin(), view.ContextNumbers.end());
    topic.Paragraphs.reserve(view.Paragraphs.size());
    for (const ParagraphView& paragraph : view.Paragraphs) {
      topic.Paragraphs.push_back(Paragraph{paragraph.IsWrapped, std::string(paragraph.Text)});
    }
    topic.CrossReferences.reserve(view.CrossRefs.size());
    for (const CrossRefEntry& entry : view.CrossRefs) {
      topic.CrossReferences.push_back(CrossReference{entry.Offset, entry.Length, entry.RefValue});
    }
    return topic;
  }

  Reader(std::unique_ptr<MemoryFileSystem> owned, HelpFileReader reader)
      : owned_(std::move(owned)), reader_(std::move(reader)) {
    // Taken from the member, since the parameter has already been moved from.
    const ContextIndex& index = reader_.Index();
    // Both lists are cut to the entries in use. They run in parallel: the number in a slot leads
    // to the position in the same slot.
    auto numbers = index.ContextNumbers().first(index.EntryCount());
    auto positions = index.Positions().first(index.EntryCount());
    contextNumbers_.assign(numbers.begin(), numbers.end());
    for (std::size_t slot = 0; slot < numbers.size(); ++slot) {
      // Turns the index round, from number to position into position to numbers. Numbers 1, 2 and
      // 3 at positions 100, 100 and 250 give 100 with 1 and 2, and 250 with 3. Numbers stay in
      // index order.
      numbersAt_[positions[slot]].push_back(numbers[slot]);
    }
  }

  std::unique_ptr<MemoryFileSystem> owned_;
  HelpFileReader reader_;
  // Room for the topics that are read into a Topic, one at a time.
  TopicRecord scratch_;
  std::vector<std::uint16_t> contextNumbers_;
  // The context numbers that lead to each topic position, ascending.
  std::map<std::int32_t, std::vector<std::uint16_t>> numbersAt_;
};

// The constructor, moves and destructor are defined here because unique_ptr needs the complete
// Reader to destroy it, and only this file has it. A move hands over the pointer while the Reader
// stays at its address, so spans into it remain good. A moved-from HelpFile holds no Reader and
// should only be assigned to or destroyed.
HelpFile::HelpFile(std::unique_ptr<Reader> reader) : reader_(std::move(reader)) {}
HelpFile::HelpFile(HelpFile&&) noexcept = default;
HelpFile& HelpFile::operator=(HelpFile&&) noexcept = default;
HelpFile::~HelpFile() = default;

ReadResult<HelpFile> HelpFile::Open(std::string_view path) {
  return Open(PosixFileSystem(), path);
}

ReadResult<HelpFile> HelpFile::Open(FileSystem& fileSystem, std::string_view path) {
  // Null for the owned file system: the result does not keep the caller's file system alive.
  auto reader = Reader::Open(fileSystem, std::string(path), nullptr);
  if (!reader) return reader.Error();
  return HelpFile(std::move(reader.Value()));
}

ReadResult<HelpFile> HelpFile::FromBytes(std::span<const unsigned char> bytes) {
  auto fileSystem = std::make_unique<MemoryFileSystem>();
  fileSystem->Put(kBytesFileName,
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  // The reference is taken before the call because the order in which arguments are evaluated is
  // not fixed: fileSystem could already be empty when it was dereferenced there. The object itself
  // does not move, so the reference stays good inside the Reader.
  FileSystem& source = *fileSystem;
  auto reader = Reader::Open(source, kBytesFileName, std::move(fileSystem));
  if (!reader) return reader.Error();
  return HelpFile(std::move(reader.Value()));
}

std::span<const std::uint16_t> HelpFile::ContextNumbers() const {
  return reader_->ContextNumbers();
}

ReadResult<Topic> HelpFile::FindTopic(std::uint16_t contextNumber) {
  return reader_->FindTopic(contextNumber);
}

ReadResult<TopicView> HelpFile::ReadTopicAt(std::int32_t position, TopicRecord& record) {
  return reader_->ReadTopicAt(position, record);
}

ReadResult<TopicView> HelpFile::ReadTopic(std::uint16_t contextNumber, TopicRecord& record) {
  return reader_->ReadTopic(contextNumber, record);
}

std::int32_t HelpFile::FirstTopicPosition() const {
  return kFirstTopicPosition;
}

std::int32_t HelpFile::EndOfTopics() const {
  return reader_->EndOfTopics();
}

ReadResult<Topic> HelpFile::TopicAt(std::int32_t position) {
  return reader_->TopicAt(position);
}

// Walks from topic to topic, each one's End being the next one's position. With topics from 100 to
// 300 and from 300 to 450, and the end of topics at 450, it reads two. A topic that cannot be read
// ends the walk with its error, and those gathered so far are dropped.
ReadResult<std::vector<Topic>> HelpFile::AllTopics() {
  std::vector<Topic> topics;
  for (std::int32_t position = FirstTopicPosition(); position < EndOfTopics();) {
    ReadResult<Topic> topic = TopicAt(position);
    if (!topic) return topic.Error();
    position = topic.Value().End;
    topics.push_back(std::move(topic.Value()));
  }
  return topics;
}

}  // namespace kolt::help
