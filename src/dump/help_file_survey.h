#ifndef KOLT_DUMP_HELP_FILE_SURVEY_H_
#define KOLT_DUMP_HELP_FILE_SURVEY_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "helpformat/compiled_topic.h"
#include "helpformat/read_result.h"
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

// One topic record, as found by walking the records in file order.
struct SurveyedTopic {
  std::int32_t Position = 0;
  std::int32_t End = 0;
  std::unique_ptr<CompiledTopic> Topic;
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

// Everything a help file holds, read once: the header, the used slots of the
// index, and the topic records walked from offset 12 up to the index.
struct HelpFileSurvey {
  std::int32_t FileSize = 0;
  std::int32_t StoredSize = 0;
  std::int32_t IndexPosition = 0;
  std::uint16_t IndexCapacity = 0;
  std::vector<SurveyedSlot> Slots;
  std::vector<SurveyedTopic> Topics;
  // Why the walk stopped before the index, and where: the records from
  // there on are unknown.
  std::optional<ReadError> Damage;
  std::int32_t WalkEnd = 0;

  bool WalkedTo(std::int32_t position) const { return !Damage || position < WalkEnd; }
  const SurveyedSlot* FindSlot(std::uint16_t contextNumber) const;
  CrossRefTarget TargetOf(std::uint16_t refValue) const;
};

// Opens and reads the whole file. Only a file that cannot be opened or read,
// is no help file, or whose header or index is damaged gives an error; damage
// found among the topic records ends the walk and is kept in Damage.
ReadResult<HelpFileSurvey> SurveyHelpFile(FileSystem& fileSystem, const std::string& path);

}  // namespace kolt

#endif  // KOLT_DUMP_HELP_FILE_SURVEY_H_
