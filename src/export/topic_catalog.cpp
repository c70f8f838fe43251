// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/topic_catalog.h"

#include <algorithm>
#include <array>
#include <set>

#include "common/short_string.h"
#include "helpformat/topic_view.h"
#include "viewer/index_list.h"

namespace kolt {
namespace {

// Walks the topic records once in file order and turns each into a catalog entry, gathering along
// the way the index from context number to entry and the names that cross-references show. Slugs
// come after the walk, when all entries are known, because each must differ from those before it.
// Lookups by number search the index by halves and so depend on the sort at the end of the walk.
bool IsSlugByte(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '_';
}

// ASCII letters only, whatever the locale; that is enough for slugs, which hold no other letters.
std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The first number with a non-empty name wins, even when an earlier number has none. Without a
// name the first number serves, and without numbers the place in the file counted from 1: ordinal
// 4 gives "record-5". The result may repeat; GiveSlugs settles that.
std::string BaseSlug(const CatalogEntry& entry, std::size_t ordinal, const TopicNames& names) {
  for (std::uint16_t number : entry.ContextNumbers) {
    auto named = names.find(number);
    if (named != names.end() && !named->second.empty()) return SlugOf(named->second);
  }
  if (!entry.ContextNumbers.empty()) {
    return "topic-" + std::to_string(entry.ContextNumbers.front());
  }
  return JoinString({"record-", std::to_string(ordinal + 1)});
}

// Unique in any letter case, since a file system may not tell case apart,
// and never "index", the index page's name.
void GiveSlugs(std::vector<CatalogEntry>& entries, const TopicNames& names) {
  // Names already spoken for: a topic called "Search" becomes "Search-2".
  std::set<std::string> taken = {"index", "search", "style"};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    std::string base = BaseSlug(entries[i], i, names);
    std::string slug = base;
    // The suffix goes on the base, not on the last attempt, so a third "Intro" is "Intro-3" and
    // not "Intro-2-3".
    for (int suffix = 2; taken.contains(Lowered(slug)); ++suffix) {
      slug = base + JoinString({"-", std::to_string(suffix)});
    }
    taken.insert(Lowered(slug));
    entries[i].Slug = slug;
  }
}

// A wrapped first paragraph is one long line: a title keeps its first
// sentence, or as many words as fit 78 characters.
constexpr std::size_t kLongestTitle = 78;

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // UTF-8 continuation bytes (10xxxxxx) are not counted, so a two-byte letter counts once.
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

std::string ShortTitle(std::string title) {
  if (CharacterCount(title) <= kLongestTitle) return title;
  std::size_t cut = 0;
  for (std::size_t at = 0; at < title.size(); ++at) {
    if (title[at] != ' ') continue;
    // Only blanks with at most 78 characters before them are candidates; `cut` keeps the last of
    // these in case no sentence ends earlier.
    if (CharacterCount(std::string_view(title).substr(0, at)) > kLongestTitle) break;
    cut = at;
    char before = at > 0 ? title[at - 1] : ' ';
    if (before == '.' || before == ':' || before == '?' || before == '!') {
      // A colon is dropped and other sentence ends stay: "Usage: ..." gives "Usage", "Stop! ..."
      // gives "Stop!".
      return title.substr(0, at - (before == ':' ? 1 : 0));
    }
  }
  // With no blank to cut at, the title stays whole, however long, rather than being split inside a
  // word.
  if (cut == 0) return title;
  return title.substr(0, cut) + "\u2026";
}

}  // namespace

std::string SlugOf(std::string_view name) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  std::string slug;
  for (char c : name) {
    auto byte = static_cast<unsigned char>(c);
    if (IsSlugByte(byte)) {
      slug.push_back(c);
    } else {
      // "C++" becomes "Cx2Bx2B". The unsigned byte keeps the table index within 0 to 15 for bytes
      // above 127 too.
      slug += {'x', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return slug;
}

help::ReadResult<TopicCatalog> TopicCatalog::Read(help::HelpFile& file, const TopicNames& names) {
  TopicCatalog catalog;
  TopicRecord record;
  for (std::int32_t at = file.FirstTopicPosition(); at < file.EndOfTopics();) {
    help::ReadResult<TopicView> topic = file.ReadTopicAt(at, record);
    if (!topic) return topic.Error();
    const TopicView& read = topic.Value();
    CatalogEntry entry{read.Position,
                       {read.ContextNumbers.begin(), read.ContextNumbers.end()},
                       ShortTitle(TopicTitle(read.Paragraphs)),
                       {}};
    for (std::uint16_t number : read.ContextNumbers) {
      // The entry is not yet in the list, so the list's size is the place it is about to take;
      // this must stay ahead of the push_back.
      catalog.byNumber_.emplace_back(number, catalog.entries_.size());
    }
    catalog.NoteShownNames(read);
    catalog.entries_.push_back(std::move(entry));
    if (read.End <= at) break;  // a reader never hands this out; never loop on it
    at = read.End;
  }
  std::sort(catalog.byNumber_.begin(), catalog.byNumber_.end());
  GiveSlugs(catalog.entries_, names);
  return catalog;
}

void TopicCatalog::NoteShownNames(const TopicView& topic) {
  if (topic.CrossRefs.empty()) return;
  std::string_view text = topic.Text;
  for (const CrossRefEntry& reference : topic.CrossRefs) {
    // Offsets count from 1, so 0 has to be turned away before the subtraction and the cast to an
    // unsigned type.
    if (!reference.Resolved() || reference.Length == 0 || reference.Offset < 1) continue;
    auto first = static_cast<std::size_t>(reference.Offset - 1);
    // A reference that runs past the text is skipped; substr would quietly shorten it. With 10
    // bytes of text, offset 8 and length 4 reach 11.
    if (first + reference.Length > text.size()) continue;
    std::string_view shown = text.substr(first, reference.Length);
    bool word = std::all_of(shown.begin(), shown.end(), [](char c) {
      auto byte = static_cast<unsigned char>(c);
      return IsSlugByte(byte) && byte != '-';
    });
    // emplace keeps a name already there, which makes the first one shown win.
    if (word) shownNames_.emplace(reference.RefValue, std::string(shown));
  }
}

std::optional<std::size_t> TopicCatalog::TopicOf(std::uint16_t contextNumber) const {
  // Place 0 sorts before any other place of the same number, so the search lands on the number if
  // it is there. With pairs (3, 0) and (7, 1), asking for 5 lands on 7 and gives none.
  auto found = std::lower_bound(byNumber_.begin(), byNumber_.end(),
                                std::make_pair(contextNumber, std::size_t{0}));
  if (found == byNumber_.end() || found->first != contextNumber) return std::nullopt;
  return found->second;
}

// `topic` must be a place in Entries(); it is not checked here.
std::string TopicCatalog::ShownTitle(std::size_t topic) const {
  const CatalogEntry& entry = entries_[topic];
  if (!entry.Title.empty()) return entry.Title;
  if (!entry.ContextNumbers.empty()) {
    return "Topic " + std::to_string(entry.ContextNumbers.front());
  }
  return JoinString({"Topic record ", std::to_string(topic + 1)});
}

}  // namespace kolt
