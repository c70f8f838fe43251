// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_record_loader.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/invariant.h"
#include "helpformat/help_file_damage.h"
#include "helpformat/help_file_format.h"

namespace kolt {
namespace {

// Loads index and topic records from a stream and turns each failure it detects into a Status. A
// load checks the position, reads the type identifier, decodes the fields that follow, and then
// looks at the stream's status. A topic goes either into a new CompiledTopic or into a TopicRecord
// the caller reuses; the second way falls back on the first for its error when the identifier is
// not a topic's. The stream's status is not reset here, so a caller who wants to go on after a
// failure must clear it.
Status Damaged(std::string_view fault) {
  return Status{StatusCode::kDamaged, DamagedHelpFileText(fault)};
}

// What a stream's Status after a load says went wrong, if anything.
std::optional<Status> FailureOfLoad(ObjectStream& stream, std::string_view pastEndFault) {
  switch (stream.Status()) {
    case StreamOk:
      return std::nullopt;
    // A read error is taken to mean that the record runs past the end of the file, which is
    // damage; any other failure says nothing about the contents.
    case StreamReadError:
      return Damaged(pastEndFault);
    default:
      return Status{StatusCode::kCannotRead, "Could not read the help file."};
  }
}

// Checks only where the record starts: with topicsEnd at 100, positions 12 to 99 pass and 100 does
// not. Where it ends is known only after decoding.
std::optional<Status> CheckTopicPosition(std::int32_t position, std::int32_t topicsEnd) {
  if (position < kFirstTopicPosition || position >= topicsEnd) {
    return Damaged("a topic position lies outside the topic records.");
  }
  return std::nullopt;
}

// What stands at a record's start decoded as its type identifier says. The
// record wanted comes back; the other record is decoded all the same, and
// dropped, so that a file is judged alike whichever record was wanted.
template <typename Record>
std::unique_ptr<Record> DecodeRecord(ObjectStream& stream, std::uint16_t typeId) {
  if (typeId == kTopicTypeId) {
    auto topic = CompiledTopic::Load(stream);
    // Must be if constexpr: a pointer to one record type does not convert to the other, so a plain
    // if would not compile for both.
    if constexpr (std::is_same_v<Record, CompiledTopic>) return topic;
  } else if (typeId == kIndexTypeId) {
    auto index = ContextIndex::Load(stream);
    if constexpr (std::is_same_v<Record, ContextIndex>) return index;
  }
  // Reached for an unknown identifier as well as for the record that was not wanted; LoadRecordAt
  // tells them apart.
  return nullptr;
}

// Loads the record at position and expects a Record there.
template <typename Record>
Result<std::unique_ptr<Record>> LoadRecordAt(ObjectStream& stream, std::int32_t position,
                                             std::string_view pastEndFault,
                                             std::string_view wrongTypeFault) {
  std::unique_ptr<Record> record;
  stream.Seek(position);
  std::uint16_t typeId = stream.ReadU16();
  try {
    record = DecodeRecord<Record>(stream, typeId);
  } catch (const DamagedHelpFile& damage) {
    return Status{StatusCode::kDamaged, damage.what()};
  }
  // Comes before the identifier is judged, since a value from a failed read means nothing.
  if (auto failure = FailureOfLoad(stream, pastEndFault)) return *failure;
  // An identifier of 0 is not called unknown; it leaves record null and so gets the wrong-type
  // message below.
  if (typeId != 0 && typeId != kTopicTypeId && typeId != kIndexTypeId) {
    return Damaged("unknown record type " + std::to_string(typeId) + ".");
  }
  if (record == nullptr) return Damaged(wrongTypeFault);
  return record;
}

}  // namespace

// The topics end where the index begins, so the lowest valid position is that of the first topic,
// which is the case of a file without topics.
Result<std::unique_ptr<ContextIndex>> LoadIndexRecord(ObjectStream& stream, std::int32_t position) {
  if (position < kFirstTopicPosition || position >= stream.Size()) {
    return Damaged("the index position lies outside the file.");
  }
  return LoadRecordAt<ContextIndex>(stream, position, kIndexPastEnd,
                                    "no index record at the index position.");
}

Result<LoadedTopic> LoadTopicRecord(ObjectStream& stream, std::int32_t position,
                                    std::int32_t topicsEnd) {
  if (auto outside = CheckTopicPosition(position, topicsEnd)) return *outside;
  auto loaded = LoadRecordAt<CompiledTopic>(stream, position, kTopicPastEnd,
                                            "no topic record at a topic position.");
  if (!loaded) return loaded.Error();
  std::int32_t end = stream.Position();
  // An end equal to topicsEnd is fine: the last topic record touches the index.
  if (end > topicsEnd) return Damaged("a topic record runs into the index.");
  return LoadedTopic{std::move(loaded.Value()), end};
}

Result<std::int32_t> LoadTopicRecord(ObjectStream& stream, std::int32_t position,
                                     std::int32_t topicsEnd, TopicRecord& into) {
  if (auto outside = CheckTopicPosition(position, topicsEnd)) return *outside;
  stream.Seek(position);
  std::uint16_t typeId = stream.ReadU16();
  // Checked at once, because the identifier decides which way to go next.
  if (auto failure = FailureOfLoad(stream, kTopicPastEnd)) return *failure;
  if (typeId != kTopicTypeId) {
    // Whatever else stands there fails as loading it as a topic does.
    auto loaded = LoadTopicRecord(stream, position, topicsEnd);
    // The fallback seeks back to position and reads the same identifier again, for which
    // DecodeRecord returns no topic, so an error is certain.
    AssertInvariant(!loaded, "only a topic record loads as a topic");
    return loaded.Error();
  }
  try {
    into.Decode(stream);
  } catch (const DamagedHelpFile& damage) {
    return Status{StatusCode::kDamaged, damage.what()};
  }
  // Decoding can return without an exception although a read failed, so the status is checked
  // before the end position is used.
  if (auto failure = FailureOfLoad(stream, kTopicPastEnd)) return *failure;
  std::int32_t end = stream.Position();
  if (end > topicsEnd) return Damaged("a topic record runs into the index.");
  return end;
}

}  // namespace kolt
