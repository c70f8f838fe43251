// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_EXPORT_SOURCE_NAMES_H_
#define KOLT_EXPORT_SOURCE_NAMES_H_

#include <kolt/help_file.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/topic_catalog.h"
#include "export/topic_names.h"
#include "helpformat/topic_view.h"

namespace kolt {

// Whether a header can define the name and a mark can name it: one word of
// a header line (a run of letters, digits and underscores, or one other
// character) that is not "}".
bool IsWritableTopicName(std::string_view name);

// The names that a help source gives the context numbers of a help file.
//
// Each number gets a name to be read by: the one given (--names), else the
// shown text that most of its cross-references show when that is a name,
// else one made of the number. Every other name that shown texts of its
// cross-references spell is an alias of the number in its header, so that
// those marks need no name after a colon, as they needed none in the source
// the file came from. A line that would not fit has its numbers renamed
// with the shortest names there are (Shorten).
//
// The names are chosen from all topics, which are looked at one at a time:
// Count for each, then Choose; what is kept grows with the names, not with
// the text.
class SourceNames {
 public:
  // Knows the context numbers of every topic (the catalog's, in file order).
  explicit SourceNames(const TopicCatalog& catalog);
  // What one topic's cross-references show, for every topic before Choose.
  void Count(const TopicView& topic);
  // Chooses every number's names: the given ones first.
  void Choose(const TopicNames& given);

  // Whether the help file's index has the number.
  bool Has(std::uint16_t number) const { return numbers_.contains(number); }
  // What a mark leading to the number writes after its colon.
  const std::string& MarkName(std::uint16_t number) const;
  // Whether the shown bytes alone name the number: "{shown}".
  bool NamedBy(std::uint16_t number, std::string_view shown) const;
  // Whether a header of the source defines the name, in any letter case.
  bool Defines(std::string_view name) const;

  // The header line of a topic with these numbers (ascending), after the
  // headers before it have left kolt's counter of automatic numbers at
  // `counter`, which is moved on; the aliases that fit are defined there.
  // `fits` false: even the numbers' names alone are too long for a line.
  std::string HeaderLine(std::span<const std::uint16_t> numbers, std::uint16_t& counter,
                         bool& fits);
  // Gives the number one of the shortest names still free; false when it
  // has one already.
  bool Shorten(std::uint16_t number);
  // The shown text of a mark in a line too long, which names the number
  // after a colon: where it is an alias that the header left out, or one
  // that another number took, it goes into the number's header first, as
  // it must have stood in the header of the source the file came from.
  // False when that changes nothing.
  bool Need(std::uint16_t number, std::string_view shown);

 private:
  struct Name {
    std::string Text;
    std::size_t Uses = 0;  // marks that it names without a colon
    bool Defined = false;  // it stands in the header
    bool Needed = false;   // a line that did not fit needs it there
  };
  struct Naming {
    Name Primary;
    bool Short = false;
    std::vector<Name> Aliases;  // most used first
  };

  std::string Build(std::span<const std::uint16_t> numbers, bool spaced,
                    std::uint16_t& counter) const;
  const Name* Find(std::string_view name, std::uint16_t* number) const;
  std::string FreeName(std::string base);
  std::string NextShortName();

  // Counted before Choose: for each name that a shown text spells, how
  // often it shows each number; and how often a text that a mark would take
  // for its target's name leads nowhere.
  std::map<std::string, std::map<std::uint16_t, std::size_t>> shownFor_;
  std::map<std::string, std::string> spelt_;
  std::map<std::string, std::size_t> leadNowhere_;

  std::map<std::uint16_t, Naming> numbers_;
  std::map<std::string, std::uint16_t> owners_;  // upper-cased name: its number
  std::set<std::string> reserved_;               // upper-cased names a made name must not take
  std::size_t nextShort_ = 0;
};

}  // namespace kolt

#endif  // KOLT_EXPORT_SOURCE_NAMES_H_
