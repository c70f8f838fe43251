// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_file_writer.h"

#include "helpformat/help_file_format.h"
#include "helpformat/help_file_header.h"
#include "helpformat/help_record_loader.h"
#include "helpformat/help_records.h"

namespace kolt {

HelpFileWriter::~HelpFileWriter() {
  // A run that ends before Finish keeps its help file as far as it was
  // written out, without index and header: what waits in the stream is not
  // written, and the file is not deleted.
  if (targetStream_ != nullptr) targetStream_->Abandon();
}

void HelpFileWriter::Open(std::unique_ptr<ObjectStream> stream) {
  targetStream_ = std::move(stream);
  if (StartsWithMagic(*targetStream_)) {
    LoadExistingIndex();
    changed_ = false;
    return;
  }
  indexStart_ = kFirstTopicPosition;
  targetStream_->Seek(kFirstTopicPosition);
  topicIndex_ = std::make_unique<ContextIndex>();
  changed_ = true;
}

void HelpFileWriter::LoadExistingIndex() {
  targetStream_->Seek(kHeaderIndexPositionOffset);
  indexStart_ = targetStream_->ReadI32();
  auto loaded = LoadIndexRecord(*targetStream_, indexStart_);
  if (!loaded)
    messages_.ReportError(MessageKind::kExistingHelpFileUnreadable, loaded.Error().Message);
  topicIndex_ = std::move(loaded.Value());
}

void RecordContextNumber(ContextIndex& index, std::uint16_t contextNumber, std::int32_t position,
                         Messages& messages) {
  if (!index.CanRecord(contextNumber)) messages.ReportError(MessageKind::kTooManyTopics);
  index.SetEntry(contextNumber, position);
}

void HelpFileWriter::RecordTopicPosition(std::uint16_t contextNumber) {
  RecordContextNumber(*topicIndex_, contextNumber, indexStart_, messages_);
  changed_ = true;
}

void HelpFileWriter::StoreTopic(const CompiledTopic& topic, CrossRefHandler* values) {
  targetStream_->Seek(indexStart_);
  StoreTopicRecord(*targetStream_, topic, values);
  indexStart_ = targetStream_->Position();
  changed_ = true;
}

void HelpFileWriter::Finish() {
  if (targetStream_ == nullptr) return;
  if (changed_) StoreIndexAndHeader();
  targetStream_->Close();
  targetStream_.reset();
  topicIndex_.reset();
}

void HelpFileWriter::StoreIndexAndHeader() {
  ObjectStream& stream = *targetStream_;
  stream.Seek(indexStart_);
  StoreIndexRecord(stream, *topicIndex_);
  stream.Seek(0);
  // Taken after the index record went out, so it is counted.
  std::int32_t size = stream.Size() - kHeaderSizeBias;
  auto header = EncodeHeader(HelpFileHeader{size, indexStart_});
  stream.Write(header.data(), header.size());
}

}  // namespace kolt
