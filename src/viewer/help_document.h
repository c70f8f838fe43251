#ifndef KOLT_VIEWER_HELP_DOCUMENT_H_
#define KOLT_VIEWER_HELP_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "helpformat/compiled_topic.h"
#include "helpformat/read_result.h"
#include "platform/file_system.h"

namespace kolt {

// One topic record of a help file.
struct HelpTopic {
  std::int32_t Position = 0;  // where its record begins in the file
  std::unique_ptr<CompiledTopic> Record;
  std::string Text;  // the text of all its paragraphs, filled in by the document
  std::vector<std::uint16_t> ContextNumbers;  // ascending; none for a topic without a name
};

// A slot of the file's index: a context number and its topic.
struct IndexEntry {
  std::uint16_t ContextNumber = 0;
  std::size_t Topic = 0;  // its place in Topics()

  friend bool operator==(const IndexEntry&, const IndexEntry&) = default;
};

// A whole help file in memory, every topic record loaded and checked, for a
// viewer that shows it, lists its index and searches all its text.
class HelpDocument {
 public:
  // Reads the file. Anything wrong with it, a topic record that does not
  // load or an index slot that points at no topic record, comes back as the
  // ReadError that tells what.
  static ReadResult<HelpDocument> Load(FileSystem& fileSystem, const std::string& path);

  // A document of these topics in file order, indexed by their context
  // numbers.
  explicit HelpDocument(std::vector<HelpTopic> topics);

  std::span<const HelpTopic> Topics() const { return topics_; }
  // In ascending order of context number.
  std::span<const IndexEntry> Index() const { return index_; }
  // The topic that the context number names, if any.
  std::optional<std::size_t> FindTopic(std::uint16_t contextNumber) const;

 private:
  std::vector<HelpTopic> topics_;
  std::vector<IndexEntry> index_;
};

}  // namespace kolt

#endif  // KOLT_VIEWER_HELP_DOCUMENT_H_
