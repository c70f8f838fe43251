// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/source_names.h"

#include <algorithm>
#include <tuple>

#include "common/short_string.h"
#include "source/predefined_contexts.h"
#include "source/source_file.h"

namespace kolt {
namespace {

bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

constexpr std::string_view kWordBytes = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

// Every name of one byte, the letters and digits first and the bytes that
// read worst last: any byte is a word of its own in a header, but for the
// blank and byte 8, which separate words, CR, which ends the line, and "}",
// which would end the mark that names it.
const std::vector<std::string>& OneByteNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    auto add = [&all](unsigned char c) {
      std::string name(1, static_cast<char>(c));
      if (IsWritableTopicName(name) && std::find(all.begin(), all.end(), name) == all.end()) {
        all.push_back(name);
      }
    };
    for (char c : kWordBytes) add(static_cast<unsigned char>(c));
    for (char c : std::string_view("!\"#$%&'()*+-./<=>?@[\\]^`|~,:;{")) {
      add(static_cast<unsigned char>(c));
    }
    for (int c = 0x80; c <= 0xFF; ++c) add(static_cast<unsigned char>(c));
    for (int c = 0; c < 0x80; ++c) add(static_cast<unsigned char>(c));
    return all;
  }();
  return names;
}

// The short name of the given rank: the names of one byte, then words of
// two letters or digits, then of three, and so on.
std::string ShortNameOfRank(std::size_t rank) {
  const std::vector<std::string>& single = OneByteNames();
  if (rank < single.size()) return single[rank];
  rank -= single.size();
  std::size_t length = 2;
  std::size_t count = kWordBytes.size() * kWordBytes.size();
  while (rank >= count) {
    rank -= count;
    ++length;
    count *= kWordBytes.size();
  }
  std::string name(length, ' ');
  for (std::size_t at = length; at-- > 0;) {
    name[at] = kWordBytes[rank % kWordBytes.size()];
    rank /= kWordBytes.size();
  }
  return name;
}

std::string Key(std::string_view name) {
  return UpperCaseAsciiString(name);
}

}  // namespace

bool IsWritableTopicName(std::string_view name) {
  if (name.empty()) return false;
  if (name.size() == 1) {
    char c = name.front();
    return c != ' ' && c != '\b' && c != '\r' && c != '}';
  }
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return IsWordByte(static_cast<unsigned char>(c)); });
}

SourceNames::SourceNames(const TopicCatalog& catalog) {
  for (const CatalogEntry& entry : catalog.Entries()) {
    for (std::uint16_t number : entry.ContextNumbers) numbers_[number];
  }
}

void SourceNames::Count(const TopicView& topic) {
  std::string_view text = topic.Text;
  for (const CrossRefEntry& reference : topic.CrossRefs) {
    if (reference.Offset < 1 || reference.Length == 0) continue;
    auto first = static_cast<std::size_t>(reference.Offset - 1);
    if (first + reference.Length > text.size()) continue;
    std::string_view shown = text.substr(first, reference.Length);
    std::string key = Key(shown);
    if (!reference.Resolved() || !Has(reference.RefValue)) {
      if (shown.find('\xFF') == std::string_view::npos) ++leadNowhere_[key];
    } else if (IsWritableTopicName(shown)) {
      ++shownFor_[key][reference.RefValue];
      spelt_.emplace(key, shown);
    }
    reserved_.insert(std::move(key));
  }
}

void SourceNames::Choose(const TopicNames& given) {
  for (const auto& [number, name] : given) {
    if (!Has(number) || !IsWritableTopicName(name) || owners_.contains(Key(name))) continue;
    owners_[Key(name)] = number;
    reserved_.insert(Key(name));
    numbers_[number].Primary = {name, shownFor_[Key(name)][number], true};
  }
  // A name goes to the number it shows most often, unless more marks show
  // it and lead nowhere, which they can do only where no header defines it.
  for (const auto& [key, counts] : shownFor_) {
    if (owners_.contains(key)) continue;
    auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
      return std::tie(a.second, b.first) < std::tie(b.second, a.first);
    });
    if (leadNowhere_[key] > most->second) continue;
    owners_[key] = most->first;
    numbers_[most->first].Aliases.push_back({spelt_[key], most->second, false});
  }
  shownFor_.clear();
  spelt_.clear();
  leadNowhere_.clear();
  for (auto& [number, naming] : numbers_) {
    std::stable_sort(naming.Aliases.begin(), naming.Aliases.end(),
                     [](const Name& a, const Name& b) { return a.Uses > b.Uses; });
    if (!naming.Primary.Text.empty()) continue;
    if (!naming.Aliases.empty()) {
      naming.Primary = naming.Aliases.front();
      naming.Aliases.erase(naming.Aliases.begin());
    } else {
      naming.Primary.Text = FreeName(JoinString({"T", std::to_string(number)}));
      owners_[Key(naming.Primary.Text)] = number;
    }
    naming.Primary.Defined = true;
  }
}

std::string SourceNames::FreeName(std::string base) {
  while (reserved_.contains(Key(base)) || owners_.contains(Key(base))) base += "_";
  reserved_.insert(Key(base));
  return base;
}

std::string SourceNames::NextShortName() {
  for (;;) {
    std::string name = ShortNameOfRank(nextShort_++);
    if (reserved_.contains(Key(name)) || owners_.contains(Key(name))) continue;
    reserved_.insert(Key(name));
    return name;
  }
}

bool SourceNames::Shorten(std::uint16_t number) {
  auto found = numbers_.find(number);
  if (found == numbers_.end() || found->second.Short) return false;
  Naming& naming = found->second;
  std::string name = NextShortName();
  if (name.size() >= naming.Primary.Text.size()) {
    naming.Short = true;
    return false;
  }
  if (naming.Primary.Uses > 0) {
    auto place = std::find_if(naming.Aliases.begin(), naming.Aliases.end(),
                              [&](const Name& alias) { return alias.Uses < naming.Primary.Uses; });
    naming.Aliases.insert(place, naming.Primary);
  } else {
    owners_.erase(Key(naming.Primary.Text));
  }
  owners_[Key(name)] = number;
  naming.Primary = {name, 0, true};
  naming.Short = true;
  return true;
}

const SourceNames::Name* SourceNames::Find(std::string_view name, std::uint16_t* number) const {
  auto owner = owners_.find(Key(name));
  if (owner == owners_.end()) return nullptr;
  const Naming& naming = numbers_.at(owner->second);
  *number = owner->second;
  if (Key(naming.Primary.Text) == owner->first) return &naming.Primary;
  for (const Name& alias : naming.Aliases) {
    if (Key(alias.Text) == owner->first) return &alias;
  }
  return nullptr;
}

bool SourceNames::Defines(std::string_view name) const {
  std::uint16_t number = 0;
  const Name* found = Find(name, &number);
  return found != nullptr && found->Defined;
}

bool SourceNames::NamedBy(std::uint16_t number, std::string_view shown) const {
  std::uint16_t owner = 0;
  const Name* found = Find(shown, &owner);
  return found != nullptr && found->Defined && owner == number;
}

const std::string& SourceNames::MarkName(std::uint16_t number) const {
  const Naming& naming = numbers_.at(number);
  const Name* shortest = &naming.Primary;
  if (!naming.Primary.Defined) {
    for (const Name& alias : naming.Aliases) {
      if (alias.Defined && (!shortest->Defined || alias.Text.size() < shortest->Text.size())) {
        shortest = &alias;
      }
    }
  }
  return shortest->Text;
}

// Names are numbered by kolt's counter where they can be, which needs no
// "=": after the number before them, or after the previous header's last
// one; a standard command name spelt as the table has it is numbered by
// the table.
std::string SourceNames::Build(std::span<const std::uint16_t> numbers, bool spaced,
                               std::uint16_t& counter) const {
  std::vector<std::uint16_t> order(numbers.begin(), numbers.end());
  auto next = std::find(order.begin(), order.end(), static_cast<std::uint16_t>(counter + 1));
  if (next != order.end()) std::rotate(order.begin(), next, order.end());
  std::string line = ".topic ";
  bool first = true;
  auto add = [&](const std::string& name, std::uint16_t number) {
    if (!first) line += spaced ? ", " : ",";
    first = false;
    line += name;
    std::optional<std::uint16_t> predefined = LookUpPredefined(name);
    if (predefined && *predefined == number) return;
    if (!predefined && number == static_cast<std::uint16_t>(counter + 1)) {
      counter = number;
      return;
    }
    line.append(spaced ? " = " : "=").append(std::to_string(number));
    counter = number;
  };
  for (std::uint16_t number : order) {
    const Naming& naming = numbers_.at(number);
    for (const Name& alias : naming.Aliases) {
      if (alias.Defined && alias.Needed) add(alias.Text, number);
    }
    if (naming.Primary.Defined) add(naming.Primary.Text, number);
    for (const Name& alias : naming.Aliases) {
      if (alias.Defined && !alias.Needed) add(alias.Text, number);
    }
  }
  return line;
}

std::string SourceNames::HeaderLine(std::span<const std::uint16_t> numbers, std::uint16_t& counter,
                                    bool& fits) {
  // What must stand in the header: the names that lines too long showed to
  // be needed, else the name to be read by. The rest follows as it fits:
  // the name to be read by, then the aliases most marks need.
  std::vector<Name*> optional;
  for (std::uint16_t number : numbers) {
    Naming& naming = numbers_.at(number);
    bool needs = false;
    for (Name& alias : naming.Aliases) {
      alias.Defined = alias.Needed;
      needs = needs || alias.Needed;
    }
    naming.Primary.Defined = !needs;
    if (needs) optional.push_back(&naming.Primary);
  }
  std::vector<Name*> aliases;
  for (std::uint16_t number : numbers) {
    for (Name& alias : numbers_.at(number).Aliases) {
      if (!alias.Needed) aliases.push_back(&alias);
    }
  }
  std::stable_sort(aliases.begin(), aliases.end(),
                   [](const Name* a, const Name* b) { return a->Uses > b->Uses; });
  optional.insert(optional.end(), aliases.begin(), aliases.end());
  std::uint16_t after = counter;
  std::string least = Build(numbers, false, after);
  fits = least.size() <= kLongestSourceLine;
  if (!fits) {
    counter = after;
    return least;
  }
  std::size_t length = least.size();
  for (Name* name : optional) {
    if (length + name->Text.size() + 1 > kLongestSourceLine) continue;
    name->Defined = true;
    after = counter;
    std::size_t longer = Build(numbers, false, after).size();
    if (longer > kLongestSourceLine) {
      name->Defined = false;
    } else {
      length = longer;
    }
  }
  after = counter;
  std::string line = Build(numbers, true, after);
  if (line.size() > kLongestSourceLine) {
    after = counter;
    line = Build(numbers, false, after);
  }
  counter = after;
  return line;
}

bool SourceNames::Need(std::uint16_t number, std::string_view shown) {
  auto owner = owners_.find(Key(shown));
  if (owner == owners_.end() || !numbers_.contains(number)) return false;
  Naming& naming = numbers_.at(number);
  if (owner->second == number) {
    for (Name& alias : naming.Aliases) {
      if (Key(alias.Text) != owner->first || alias.Needed) continue;
      alias.Needed = true;
      return true;
    }
    return false;
  }
  // A name that another number took for an alias, by how often marks show
  // it there, but that this one needs: it was this one's name.
  std::vector<Name>& others = numbers_.at(owner->second).Aliases;
  auto taken = std::find_if(others.begin(), others.end(),
                            [&](const Name& alias) { return Key(alias.Text) == owner->first; });
  if (taken == others.end() || taken->Needed) return false;
  Name moved = *taken;
  others.erase(taken);
  moved.Needed = true;
  naming.Aliases.push_back(moved);
  owner->second = number;
  return true;
}

}  // namespace kolt
