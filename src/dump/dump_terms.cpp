// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "dump/dump_terms.h"

#include "helpformat/help_file_format.h"

namespace kolt {

// Turns context numbers, slots, records and cross-reference values into short English phrases. The
// small phrases are built into the larger ones, so a change to HexContextNumber or
// DescribeContextNumber shows in slots and targets as well. Here the four hexadecimal digits are
// taken from the highest down and leading zeros are kept: 100 gives 0, 0, 6, 4 and so "0x0064".
std::string HexContextNumber(std::uint16_t contextNumber) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {'0',
          'x',
          kDigits[(contextNumber >> 12) & 0xF],
          kDigits[(contextNumber >> 8) & 0xF],
          kDigits[(contextNumber >> 4) & 0xF],
          kDigits[contextNumber & 0xF]};
}

std::string DescribeContextNumber(std::uint16_t contextNumber) {
  return std::to_string(contextNumber) + " (" + HexContextNumber(contextNumber) + ")";
}

std::string DescribeRecord(std::size_t record, std::int32_t position) {
  return "topic record " + std::to_string(record + 1) + " at " + std::to_string(position);
}

std::string DescribeSlot(const SurveyedSlot& slot, std::size_t number) {
  return "slot " + std::to_string(number) + ": " + DescribeContextNumber(slot.ContextNumber) +
         " at " + std::to_string(slot.Position);
}

std::string DescribeTarget(const HelpFileSurvey& survey, std::uint16_t refValue) {
  std::string number = DescribeContextNumber(refValue);
  switch (survey.TargetOf(refValue)) {
    case CrossRefTarget::kTopic:
      // kTopic means that the slot and its record both exist, which is what allows the two
      // dereferences; the record is then numbered from 1.
      return "to " + number + ", topic record " +
             std::to_string(*survey.FindSlot(refValue)->Record + 1);
    case CrossRefTarget::kPlaceholder:
      return "unresolved: 0xFFFF";
    case CrossRefTarget::kNotInIndex:
      return "unresolved: " + number + " is not in the index";
    case CrossRefTarget::kNoRecord:
      break;
  }
  // Only kNoRecord gets here, so the value has a slot. If the walk stopped before the slot's
  // position, nothing is known about what lies there, and the phrase says so instead of blaming
  // the slot.
  if (!survey.WalkedTo(survey.FindSlot(refValue)->Position))
    return "to " + number + ", beyond the damage";
  return "to " + number + ", whose slot points at no topic record";
}

std::string DescribeDamage(const HelpFileSurvey& survey) {
  // The count is also the 0-based number of the record that could not be read: after two good
  // records it is 2, shown as "topic record 3".
  return DescribeRecord(survey.RecordCount(), survey.WalkEnd) + ": " + survey.Damage->Message;
}

std::string DescribeSizeField(const HelpFileSurvey& survey) {
  std::string text = "size field " + std::to_string(survey.StoredSize);
  // The stored size leaves out the first kHeaderSizeBias bytes, so the same number is taken off
  // the file size before the two are compared.
  std::int32_t following = survey.FileSize - kHeaderSizeBias;
  if (survey.StoredSize != following)
    text += " (" + std::to_string(following) + " bytes follow it)";
  return text;
}

}  // namespace kolt
