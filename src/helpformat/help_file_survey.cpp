// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/help_file_survey.h"

#include <algorithm>
#include <numeric>

#include "helpformat/help_file_format.h"

namespace kolt {
namespace {

// Summarises a help file in one pass and answers look-ups from the summary. SurveyHelpFile copies
// the used index slots, builds two look-up tables over them, walks the topic records to note where
// each begins, and then links slots to records. The linking comes last because it needs both the
// slots and the record positions. Both tables hold indices into Slots, so Slots must keep its
// order once they are built. LoadSurveyedTopic goes back to the reader for a single record, using
// the position noted in the walk.
std::vector<SurveyedSlot> UsedSlots(const ContextIndex& index) {
  std::vector<SurveyedSlot> slots;
  slots.reserve(index.EntryCount());
  for (std::size_t i = 0; i < index.EntryCount(); ++i) {
    slots.push_back({index.ContextNumbers()[i], index.Positions()[i], std::nullopt});
  }
  return slots;
}

// An index holds at most kMaxIndexCapacity slots, so 1 + a slot's index fits.
static_assert(kMaxIndexCapacity < 0xFFFF);
// The table has 65536 entries so that 0xFFFF can be looked up as well. Slots are stored plus one
// because 0 means no slot: if slot 0 holds number 500, entry 500 is 1.
std::vector<std::uint16_t> SlotsByNumber(const std::vector<SurveyedSlot>& slots) {
  std::vector<std::uint16_t> byNumber(std::size_t{0xFFFF} + 1, 0);
  for (std::size_t slot = 0; slot < slots.size(); ++slot) {
    byNumber[slots[slot].ContextNumber] = static_cast<std::uint16_t>(slot + 1);
  }
  return byNumber;
}

// Sorts indices and leaves the slots alone, since FindSlot's search needs them in index order. The
// sort is stable so that slots sharing a position keep that order: positions 60, 12, 60 give 1, 0,
// 2.
std::vector<std::size_t> OrderByPosition(const std::vector<SurveyedSlot>& slots) {
  std::vector<std::size_t> order(slots.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::ranges::stable_sort(order, {}, [&](std::size_t slot) { return slots[slot].Position; });
  return order;
}

// Only where each record begins is kept: the walk's memory is one record.
void WalkTopicRecords(HelpFileReader& reader, HelpFileSurvey& survey) {
  TopicRecord record;
  survey.WalkEnd = kFirstTopicPosition;
  while (survey.WalkEnd < reader.IndexStart()) {
    Result<TopicView> read = reader.ReadTopicAt(survey.WalkEnd, record);
    if (!read) {
      // WalkEnd is left at the start of the record that failed, which is the limit WalkedTo
      // compares with.
      survey.Damage = read.Error();
      return;
    }
    survey.RecordPositions.push_back(survey.WalkEnd);
    survey.WalkEnd = read.Value().End;
  }
}

// Records are walked in ascending order of position.
void LinkSlotsToRecords(HelpFileSurvey& survey) {
  for (SurveyedSlot& slot : survey.Slots) {
    auto record = std::ranges::lower_bound(survey.RecordPositions, slot.Position);
    // lower_bound gives the first record at or after the slot's position, so an exact match is
    // still needed. With records at 12 and 60, a slot at 60 gets record 1, while one at 40 finds
    // 60 and stays without a record.
    if (record == survey.RecordPositions.end() || *record != slot.Position) continue;
    slot.Record = static_cast<std::size_t>(record - survey.RecordPositions.begin());
  }
}

}  // namespace

// The reader refuses an index whose used slots are out of order.
const SurveyedSlot* HelpFileSurvey::FindSlot(std::uint16_t contextNumber) const {
  if (!SlotOfNumber.empty()) {
    std::uint16_t slot = SlotOfNumber[contextNumber];
    return slot == 0 ? nullptr : &Slots[slot - 1u];
  }
  // This binary search relies on the slots being in ascending order of context number.
  auto slot = std::ranges::lower_bound(Slots, contextNumber, {}, &SurveyedSlot::ContextNumber);
  return slot == Slots.end() || slot->ContextNumber != contextNumber ? nullptr : &*slot;
}

CrossRefTarget HelpFileSurvey::TargetOf(std::uint16_t refValue) const {
  // Tested before the look-up, so this value counts as the placeholder whatever the index holds.
  if (refValue == kUndefinedRefValue) return CrossRefTarget::kPlaceholder;
  const SurveyedSlot* slot = FindSlot(refValue);
  if (slot == nullptr) return CrossRefTarget::kNotInIndex;
  // Record is also empty when damage stopped the walk before the slot's position; WalkedTo tells
  // the two cases apart.
  return slot->Record ? CrossRefTarget::kTopic : CrossRefTarget::kNoRecord;
}

// Slots with the same position stand side by side in SlotsByPosition, so the scan starts at the
// first and stops at the first other position. A position that no slot has gives an empty list.
std::vector<std::uint16_t> HelpFileSurvey::ContextNumbersAt(std::int32_t position) const {
  auto first = std::ranges::lower_bound(SlotsByPosition, position, {},
                                        [&](std::size_t slot) { return Slots[slot].Position; });
  std::vector<std::uint16_t> numbers;
  for (auto it = first; it != SlotsByPosition.end() && Slots[*it].Position == position; ++it) {
    numbers.push_back(Slots[*it].ContextNumber);
  }
  return numbers;
}

HelpFileSurvey SurveyHelpFile(HelpFileReader& reader) {
  HelpFileSurvey survey;
  survey.FileSize = reader.FileSize();
  survey.StoredSize = reader.StoredSize();
  survey.IndexPosition = reader.IndexStart();
  survey.IndexCapacity = reader.Index().Capacity();
  survey.Slots = UsedSlots(reader.Index());
  survey.SlotsByPosition = OrderByPosition(survey.Slots);
  survey.SlotOfNumber = SlotsByNumber(survey.Slots);
  WalkTopicRecords(reader, survey);
  LinkSlotsToRecords(survey);
  return survey;
}

// The reader lives only for this call, so loading topics afterwards takes another reader on the
// same file.
Result<HelpFileSurvey> SurveyHelpFile(FileSystem& fileSystem, const std::string& path) {
  Result<HelpFileReader> opened = HelpFileReader::Open(fileSystem, path);
  if (!opened) return opened.Error();
  return SurveyHelpFile(opened.Value());
}

// record must be below RecordCount; it is not checked here.
Result<SurveyedTopic> LoadSurveyedTopic(HelpFileReader& reader, const HelpFileSurvey& survey,
                                        std::size_t record, TopicRecord& into) {
  std::int32_t position = survey.RecordPositions[record];
  Result<TopicView> read = reader.ReadTopicAt(position, into);
  if (!read) return read.Error();
  return SurveyedTopic{record, position, read.Value().End, read.Value(),
                       survey.ContextNumbersAt(position)};
}

}  // namespace kolt
