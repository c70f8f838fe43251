/*
 * Gathers a help file's header values, used index slots and topic records into one HelpFileSurvey.
 * The slots are copied from the reader's index, then the records are walked, and only then are the
 * two linked, because linking searches the finished record list by position and writes to both
 * sides. FindSlot and TargetOf later answer from the gathered data alone.
 */
#include "dump/help_file_survey.h"

#include <algorithm>

#include "helpformat/help_file_layout.h"
#include "helpformat/help_file_reader.h"

namespace kolt {
namespace {

std::vector<SurveyedSlot> UsedSlots(const ContextIndex& index) {
  std::vector<SurveyedSlot> slots;
  for (std::size_t i = 0; i < index.EntryCount(); ++i) {
    slots.push_back({index.ContextNumbers()[i], index.Positions()[i], std::nullopt});
  }
  return slots;
}

void WalkTopicRecords(HelpFileReader& reader, HelpFileSurvey& survey) {
  TopicRecordWalk walk = reader.WalkTopicRecords();
  for (WalkedTopic& record : walk.Topics) {
    survey.Topics.push_back({record.Position, record.End, std::move(record.Topic), {}});
  }
  survey.Damage = std::move(walk.Damage);
  survey.WalkEnd = walk.End;
}

// Records are walked in ascending order of position.
void LinkSlotsToRecords(HelpFileSurvey& survey) {
  for (SurveyedSlot& slot : survey.Slots) {
    auto record =
        std::ranges::lower_bound(survey.Topics, slot.Position, {}, &SurveyedTopic::Position);
    // The search gives the first record at or after the slot's position, so equality must still be
    // tested: with records at 12 and 80, a slot at 40 lands on the one at 80 and stays without a
    // record.
    if (record == survey.Topics.end() || record->Position != slot.Position) continue;
    slot.Record = static_cast<std::size_t>(record - survey.Topics.begin());
    record->ContextNumbers.push_back(slot.ContextNumber);
  }
}

}  // namespace

// The reader refuses an index whose used slots are out of order.
const SurveyedSlot* HelpFileSurvey::FindSlot(std::uint16_t contextNumber) const {
  // The pointer returned leads into Slots and holds only while that vector is left unchanged.
  auto slot = std::ranges::lower_bound(Slots, contextNumber, {}, &SurveyedSlot::ContextNumber);
  return slot == Slots.end() || slot->ContextNumber != contextNumber ? nullptr : &*slot;
}

CrossRefTarget HelpFileSurvey::TargetOf(std::uint16_t refValue) const {
  if (refValue == kUndefinedRefValue) return CrossRefTarget::kPlaceholder;
  const SurveyedSlot* slot = FindSlot(refValue);
  if (slot == nullptr) return CrossRefTarget::kNotInIndex;
  // A slot that points past the damage also gives kNoRecord, as no walked record begins there.
  return slot->Record ? CrossRefTarget::kTopic : CrossRefTarget::kNoRecord;
}

ReadResult<HelpFileSurvey> SurveyHelpFile(FileSystem& fileSystem, const std::string& path) {
  ReadResult<HelpFileReader> opened = HelpFileReader::Open(fileSystem, path);
  if (!opened) return opened.Error();
  HelpFileReader& reader = opened.Value();
  HelpFileSurvey survey;
  survey.FileSize = reader.FileSize();
  survey.StoredSize = reader.StoredSize();
  survey.IndexPosition = reader.IndexStart();
  survey.IndexCapacity = reader.Index().Capacity();
  survey.Slots = UsedSlots(reader.Index());
  WalkTopicRecords(reader, survey);
  LinkSlotsToRecords(survey);
  return survey;
}

}  // namespace kolt
