// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_TOPIC_VIEW_H_
#define KOLT_HELPFORMAT_TOPIC_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "helpformat/compiled_topic.h"
#include "helpformat/cross_ref_entry.h"
#include "helpformat/topic_text.h"
#include "stream/object_stream.h"

namespace kolt {

// One paragraph of a topic as readers see it: its bytes where they are held.
struct ParagraphView {
  bool IsWrapped = false;
  std::string_view Text;
};

// A topic as every reader of help files sees it (the layout, export, the
// viewer, the reader library and its C interface): spans over bytes and
// entries held elsewhere, valid as long as what holds them is left alone.
struct TopicView {
  std::int32_t Position = 0;                      // where its record begins in the file
  std::int32_t End = 0;                           // where the next record begins
  std::span<const std::uint16_t> ContextNumbers;  // ascending; none for a topic without a name
  std::string_view Text;                          // every paragraph's bytes, one after another
  std::span<const ParagraphView> Paragraphs;      // in text order, each a part of Text
  std::span<const CrossRefEntry> CrossRefs;       // the topic's table, in stored order

  // Where the entry-th stored entry (0-based) shows in Text; see ShownRangeOf.
  std::optional<ShownRange> ShownRangeOfEntry(std::size_t entry) const {
    return ShownRangeOf(CrossRefs[entry], Text.size());
  }
};

// What a topic record is decoded into: the topic's text in one piece, the
// paragraphs as views into it and the table of cross-references. Decoding
// into the same TopicRecord again reuses its room, so that a reader going
// through a file allocates only for the largest topic.
class TopicRecord {
 public:
  TopicRecord() = default;
  // Holds a copy of a topic in memory, as a reader would find it stored.
  explicit TopicRecord(const CompiledTopic& topic);
  TopicRecord(const TopicRecord& other) { *this = other; }
  TopicRecord& operator=(const TopicRecord& other);
  TopicRecord(TopicRecord&&) noexcept;
  TopicRecord& operator=(TopicRecord&&) noexcept;
  ~TopicRecord() = default;

  // Position, End and ContextNumbers are the reader's to fill.
  TopicView View() const { return TopicView{0, 0, {}, text_, paragraphs_, crossRefs_}; }

  // Reads the fields after the type identifier of a topic record, the one
  // parse of them. A read past the end stops it and is left in the stream's
  // Status; counts out of range, or a block that would run past the end of
  // the file, throw DamagedHelpFile.
  void Decode(ObjectStream& stream);

 private:
  void Clear();
  // Points each paragraph's view at its bytes, once the text holds them all.
  void AimParagraphs();

  std::string text_;
  std::vector<ParagraphView> paragraphs_;
  std::vector<CrossRefEntry> crossRefs_;
  std::vector<unsigned char> table_;  // the stored table, while it is decoded
};

// Views of a topic's paragraphs, over paragraphs held elsewhere.
std::vector<ParagraphView> ParagraphViews(std::span<const TextParagraph> paragraphs);

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_TOPIC_VIEW_H_
