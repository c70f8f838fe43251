// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_SOURCE_EXPORT_H_
#define KOLT_EXPORT_SOURCE_EXPORT_H_

#include <kolt/help_file.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/source_names.h"
#include "export/topic_catalog.h"
#include "export/topic_names.h"

namespace kolt {

struct WritingRoom;

// Something of the help file that no source can give kolt to compile back
// into the same bytes.
struct SourceProblem {
  std::optional<std::size_t> Topic;  // its place in file order; none: the file as a whole
  std::string Reason;
};

// A help source that kolt compiles into a help file byte for byte the same
// as the one read: each topic's context numbers under names (see
// SourceNames), its paragraphs as lines that the paragraph reader joins back
// into the same text, and its cross-references as marks around their shown
// text; every line within what the line reader takes whole. What cannot be
// written so is written as near as it can be and reported.
//
// The source is made a piece at a time, its opening comment and then one
// topic after another, each read from the file when its turn comes: what is
// held is the topic being written and the names, never the whole source.
// Lines that do not fit ask for shorter names, and the source is then made
// again from its start with them (Rename).
class SourceRenderer {
 public:
  // Reads every topic once, to choose the names; the first that cannot be
  // read gives the reader's error.
  static help::ReadResult<SourceRenderer> Prepare(help::HelpFile& file, const TopicCatalog& catalog,
                                                  const TopicNames& names,
                                                  std::string_view helpFileName);

  ~SourceRenderer();
  SourceRenderer(SourceRenderer&&) noexcept;
  SourceRenderer& operator=(SourceRenderer&&) = delete;

  // Begins the source again at its first piece with the names as they are.
  void Restart();
  // Appends the next piece to `into`: false, and nothing appended, once the
  // source is complete.
  help::ReadResult<bool> Next(std::string& into);
  // Once the whole source has been made: whether names changed for what did
  // not fit, so that it must be made again from Restart. `round` counts the
  // sources made so far; after a few, names no longer change.
  bool Rename(int round);
  // What the source made last cannot give.
  const std::vector<SourceProblem>& Problems() const { return problems_; }

 private:
  SourceRenderer(help::HelpFile& file, const TopicCatalog& catalog, std::string helpFileName);

  help::HelpFile* file_;
  const TopicCatalog* catalog_;
  std::string helpFileName_;
  std::unique_ptr<SourceNames> names_;
  std::vector<std::string> headers_;  // each topic's header lines, made at Restart
  std::size_t next_ = 0;              // the next topic; one past the last once complete
  bool started_ = false;              // the opening comment is written
  TopicRecord record_;
  std::unique_ptr<WritingRoom> room_;
  std::vector<SourceProblem> problems_;
  std::set<std::uint16_t> wantShorter_;
  std::set<std::pair<std::uint16_t, std::string>> wantNamedBy_;
};

// The whole source at once, for tests and tools that want it in memory.
help::ReadResult<std::string> WriteSource(help::HelpFile& file, const TopicCatalog& catalog,
                                          const TopicNames& names, std::string_view helpFileName,
                                          std::vector<SourceProblem>& problems);

}  // namespace kolt

#endif  // KOLT_EXPORT_SOURCE_EXPORT_H_
