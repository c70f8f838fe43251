// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_record_loader.h"

#include <string>
#include <string_view>

#include "helpformat/help_file_damage.h"
#include "helpformat/help_file_format.h"

namespace kolt {
namespace {

Status Damaged(std::string_view fault) {
  return Status{StatusCode::kDamaged, DamagedHelpFileText(fault)};
}

// Loads whatever object stands at position and expects a Record there.
template <typename Record>
Result<std::unique_ptr<Record>> LoadRecordAt(ObjectStream& stream, std::int32_t position,
                                             std::string_view pastEndFault,
                                             std::string_view wrongTypeFault) {
  std::unique_ptr<StoredObject> object;
  stream.Seek(position);
  try {
    object = stream.LoadObject();
  } catch (const DamagedHelpFile& damage) {
    return Status{StatusCode::kDamaged, damage.what()};
  }
  switch (stream.Status()) {
    case StreamOk:
      break;
    case StreamReadError:
      return Damaged(pastEndFault);
    case StreamGetError:
      return Damaged("unknown record type " +
                     std::to_string(static_cast<std::uint16_t>(stream.ErrorDetail())) + ".");
    default:
      return Status{StatusCode::kCannotRead, "Could not read the help file."};
  }
  if (dynamic_cast<Record*>(object.get()) == nullptr) return Damaged(wrongTypeFault);
  return std::unique_ptr<Record>(static_cast<Record*>(object.release()));
}

}  // namespace

Result<std::unique_ptr<ContextIndex>> LoadIndexRecord(ObjectStream& stream, std::int32_t position) {
  if (position < kFirstTopicPosition || position >= stream.Size()) {
    return Damaged("the index position lies outside the file.");
  }
  return LoadRecordAt<ContextIndex>(stream, position, kIndexPastEnd,
                                    "no index record at the index position.");
}

Result<LoadedTopic> LoadTopicRecord(ObjectStream& stream, std::int32_t position,
                                    std::int32_t topicsEnd) {
  if (position < kFirstTopicPosition || position >= topicsEnd) {
    return Damaged("a topic position lies outside the topic records.");
  }
  auto loaded = LoadRecordAt<CompiledTopic>(stream, position, kTopicPastEnd,
                                            "no topic record at a topic position.");
  if (!loaded) return loaded.Error();
  std::int32_t end = stream.Position();
  if (end > topicsEnd) return Damaged("a topic record runs into the index.");
  return LoadedTopic{std::move(loaded.Value()), end};
}

}  // namespace kolt
