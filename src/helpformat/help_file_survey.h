// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_HELP_FILE_SURVEY_H_
#define KOLT_HELPFORMAT_HELP_FILE_SURVEY_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/status.h"
#include "helpformat/compiled_topic.h"
#include "helpformat/help_file_reader.h"
#include "helpformat/topic_view.h"
#include "platform/file_system.h"

namespace kolt {

// One used slot of the index, and the topic record it points at.
struct SurveyedSlot {
  std::uint16_t ContextNumber = 0;
  std::int32_t Position = 0;
  // The 0-based number of the topic record that begins at Position; none when
  // no walked record begins there.
  std::optional<std::size_t> Record;
};

// One topic record, loaded again for the time it is shown or checked: a view
// of the TopicRecord it was decoded into.
struct SurveyedTopic {
  std::size_t Record = 0;  // 0-based, in file order
  std::int32_t Position = 0;
  std::int32_t End = 0;
  TopicView Topic;
  // The context numbers of the slots that point here, in index order.
  std::vector<std::uint16_t> ContextNumbers;
};

// Where a cross-reference's value leads.
enum class CrossRefTarget {
  kTopic,        // a context number whose slot points at a topic record
  kPlaceholder,  // 0xFFFF: the target was never defined
  kNotInIndex,   // a number that no slot holds
  kNoRecord,     // a number whose slot points at no topic record
};

// What one walk over a help file finds, keeping no topic: the header, the
// used slots of the index, and where each topic record from offset 12 up to
// the index begins. Its memory is that of the index and four bytes a record,
// whatever the size of the file; the topics are loaded again one at a time
// (LoadSurveyedTopic) to be shown.
struct HelpFileSurvey {
  std::int32_t FileSize = 0;
  std::int32_t StoredSize = 0;
  std::int32_t IndexPosition = 0;
  std::uint16_t IndexCapacity = 0;
  std::vector<SurveyedSlot> Slots;
  std::vector<std::int32_t> RecordPositions;  // in file order
  // Why the walk stopped before the index, and where: the records from
  // there on are unknown.
  std::optional<Status> Damage;
  std::int32_t WalkEnd = 0;

  std::size_t RecordCount() const { return RecordPositions.size(); }
  bool WalkedTo(std::int32_t position) const { return !Damage || position < WalkEnd; }
  const SurveyedSlot* FindSlot(std::uint16_t contextNumber) const;
  CrossRefTarget TargetOf(std::uint16_t refValue) const;
  // The context numbers of the slots that point at a position, in index order.
  std::vector<std::uint16_t> ContextNumbersAt(std::int32_t position) const;

  // The slots in order of position (indices into Slots), for ContextNumbersAt.
  std::vector<std::size_t> SlotsByPosition;
  // For each context number, 1 + the index of its slot in Slots, or 0: FindSlot
  // without a search, for the look-up of every cross-reference. Empty, it
  // searches Slots.
  std::vector<std::uint16_t> SlotOfNumber;
};

// Walks the records of an opened file once, each decoded into one reused
// record. Damage found among the topic records ends the walk and is kept in
// Damage.
HelpFileSurvey SurveyHelpFile(HelpFileReader& reader);

// Opens the file and surveys it. Only a file that cannot be opened or read,
// is no help file, or whose header or index is damaged gives an error.
Result<HelpFileSurvey> SurveyHelpFile(FileSystem& fileSystem, const std::string& path);

// The record-th topic record of the survey, decoded from the reader it was
// surveyed with into `into`, whose bytes the result views: the next load
// into the same record reuses its room.
Result<SurveyedTopic> LoadSurveyedTopic(HelpFileReader& reader, const HelpFileSurvey& survey,
                                        std::size_t record, TopicRecord& into);

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_HELP_FILE_SURVEY_H_
