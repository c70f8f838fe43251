// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/source_view.h"

#include <cstdio>
#include <new>

#include "compiler/reference_table.h"
#include "lsp/memory_reserve.h"

namespace kolt::lsp {
namespace {

// Answers questions about one analysed document in the client's terms. The checker's outline works
// in byte offsets, and the view turns those into line and character positions through the
// document's line table and the encoding given at construction. A typical request goes from a
// client position through OffsetOf to ItemAt, takes the item's TopicName, and passes it to
// Definitions or MarksTo, whose spans go back out through Range or Location. Lookups scan the
// outline anew and keep nothing, so the document and the analysis must belong to the same text and
// outlive the view.
bool Covers(const check::SourceSpan& span, std::size_t offset) {
  return static_cast<std::size_t>(span.Begin.Offset) <= offset &&
         offset <= static_cast<std::size_t>(span.End.Offset);
}

}  // namespace

// An item with neither pointer gives an empty name, which Definitions and MarksTo answer with an
// empty list, so a caller may chain them without testing Found first.
std::string_view SourceItem::TopicName() const {
  if (Name != nullptr) return Name->Name;
  if (Mark != nullptr) return Mark->Target;
  return {};
}

bool SameTopicName(std::string_view a, std::string_view b) {
  return CompareReferenceNames(a, b) == 0;
}

std::string ContextNumberText(std::uint16_t number) {
  // Four hex digits and the terminating zero take five of the eight bytes, as a 16-bit number
  // never needs more than FFFF.
  char hex[8];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(number));
  return "context number " + std::to_string(number) + " (0x" + hex + ")";
}

std::size_t SourceView::OffsetOf(TextPosition position) const {
  return document_.Lines.OffsetOf(document_.Text, position, encoding_);
}

Json SourceView::Range(const check::SourceSpan& span) const {
  // Every answer is made of ranges: a safe place to fail one that has run
  // into the memory held back for failures.
  if (MemoryReserve::Released()) throw std::bad_alloc();
  auto position = [this](const check::SourcePosition& at) {
    TextPosition place =
        document_.Lines.PositionOf(document_.Text, static_cast<std::size_t>(at.Offset), encoding_);
    return Json{{"line", place.Line}, {"character", place.Character}};
  };
  return {{"start", position(span.Begin)}, {"end", position(span.End)}};
}

Json SourceView::Location(const check::SourceSpan& span) const {
  return {{"uri", document_.Uri}, {"range", Range(span)}};
}

TextPosition SourceView::PositionOf(std::size_t offset) const {
  return document_.Lines.PositionOf(document_.Text, offset, encoding_);
}

std::uint32_t SourceView::LineOf(std::size_t offset) const {
  return PositionOf(offset).Line;
}

// The first hit in outline order wins, with a topic's names tried before its marks. As both ends
// of a span count, touching spans share an offset: with a name at 10 to 14 and a mark starting at
// 14 in the same topic, offset 14 gives the name.
SourceItem SourceView::ItemAt(std::size_t offset) const {
  for (const check::OutlineTopic& topic : analysis_.Outline.Topics) {
    for (const check::OutlineName& name : topic.Names) {
      if (Covers(name.Span, offset)) return {&name, nullptr};
    }
    for (const check::OutlineMark& mark : topic.Marks) {
      if (Covers(mark.Whole, offset)) return {nullptr, &mark};
    }
  }
  return {};
}

// The pointers lead into the analysis and are valid only as long as its outline stays unchanged.
std::vector<const check::OutlineName*> SourceView::Definitions(std::string_view name) const {
  std::vector<const check::OutlineName*> found;
  if (name.empty()) return found;
  for (const check::OutlineTopic& topic : analysis_.Outline.Topics) {
    for (const check::OutlineName& defined : topic.Names) {
      if (SameTopicName(defined.Name, name)) found.push_back(&defined);
    }
  }
  return found;
}

std::vector<const check::OutlineMark*> SourceView::MarksTo(std::string_view name) const {
  std::vector<const check::OutlineMark*> found;
  if (name.empty()) return found;
  for (const check::OutlineTopic& topic : analysis_.Outline.Topics) {
    for (const check::OutlineMark& mark : topic.Marks) {
      if (SameTopicName(mark.Target, name)) found.push_back(&mark);
    }
  }
  return found;
}

const check::OutlineTopic* SourceView::TopicOf(const check::OutlineName& name) const {
  for (const check::OutlineTopic& topic : analysis_.Outline.Topics) {
    for (const check::OutlineName& held : topic.Names) {
      // Compares addresses, not text, because a name defined twice would otherwise lead to the
      // first topic. The argument must therefore be an element of this analysis; a copy of one
      // gives null.
      if (&held == &name) return &topic;
    }
  }
  return nullptr;
}

std::string SourceView::Text(const check::SourceSpan& span) const {
  std::size_t begin = static_cast<std::size_t>(span.Begin.Offset);
  std::size_t end = static_cast<std::size_t>(span.End.Offset);
  // The offsets are bytes of this same text, whatever the client's encoding, and the subtraction
  // is unsigned, so the span must not end before it begins.
  return document_.Text.substr(begin, end - begin);
}

}  // namespace kolt::lsp
