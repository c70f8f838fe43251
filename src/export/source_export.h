// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_SOURCE_EXPORT_H_
#define KOLT_EXPORT_SOURCE_EXPORT_H_

#include <kolt/help_file.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "export/topic_catalog.h"
#include "export/topic_names.h"

namespace kolt {

// Something of a topic that no source line can give kolt to compile back
// into the same bytes.
struct SourceProblem {
  std::size_t Topic = 0;  // its place in file order
  std::string Reason;
};

// Writes a help source, topic by topic, that kolt compiles into a help file
// byte for byte the same as the one read: each topic's context numbers under
// names (from the names given where they can stand in a header, else made
// of the numbers), its paragraphs as lines that the paragraph reader joins
// back into the same text, and its cross-references as marks around their
// shown text. What cannot be written so is written as near as it can be and
// reported.
class SourceWriter {
 public:
  SourceWriter(const TopicCatalog& catalog, const TopicNames& names);

  // The comment that opens the source.
  std::string Start(std::string_view helpFileName) const;
  // The lines of one topic, the topic being Entries()[topic] of the catalog.
  std::string WriteTopic(std::size_t topic, const help::Topic& read,
                         std::vector<SourceProblem>& problems) const;
  // A help file of no topic at all, which no source gives.
  static bool NeedsOneTopic(const TopicCatalog& catalog) { return catalog.Entries().empty(); }

  // The name the source gives a context number.
  const std::string& NameOf(std::uint16_t contextNumber) const;
  // Whether a header of the source defines the name, in any letter case.
  bool Defines(std::string_view name) const;

 private:
  std::string HeaderLine(const std::vector<std::uint16_t>& numbers, bool compact) const;

  std::map<std::uint16_t, std::string> names_;
  std::set<std::string> defined_;  // upper-cased, as kolt compares names
};

// The whole source of the help file, topic by topic in file order; the
// reader's error when a topic cannot be read.
help::Result<bool> WriteSource(help::HelpFile& file, const TopicCatalog& catalog,
                               const TopicNames& names, std::string_view helpFileName,
                               std::ostream& out, std::vector<SourceProblem>& problems);

// Whether a header can define the name and a mark can name it: one word of
// a header line (a run of letters, digits and underscores, or one other
// character) that is not "}".
bool IsWritableTopicName(std::string_view name);

}  // namespace kolt

#endif  // KOLT_EXPORT_SOURCE_EXPORT_H_
