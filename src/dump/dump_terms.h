// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_DUMP_DUMP_TERMS_H_
#define KOLT_DUMP_DUMP_TERMS_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "helpformat/help_file_survey.h"

namespace kolt {

// The phrases that the text dump and the check share, so that a problem
// reads the same in both.

// A context number in hexadecimal: "0x0064".
std::string HexContextNumber(std::uint16_t contextNumber);
// "3 (0x0003)".
std::string DescribeContextNumber(std::uint16_t contextNumber);
// "topic record 2 at 52", numbered from 1 in file order.
std::string DescribeRecord(std::size_t record, std::int32_t position);
// "slot 2: 4 (0x0004) at 50", numbered from 1 in index order.
std::string DescribeSlot(const SurveyedSlot& slot, std::size_t number);
// Where a cross-reference value leads: "to 4 (0x0004), topic record 2",
// "unresolved: 0xFFFF", "unresolved: 7 (0x0007) is not in the index", ...
std::string DescribeTarget(const HelpFileSurvey& survey, std::uint16_t refValue);
// "topic record 3 at 100: Damaged help file: ...": where the walk stopped
// and why. Only for a survey with Damage.
std::string DescribeDamage(const HelpFileSurvey& survey);
// "size field 158", and how many bytes do follow it when that differs.
std::string DescribeSizeField(const HelpFileSurvey& survey);

}  // namespace kolt

#endif  // KOLT_DUMP_DUMP_TERMS_H_
