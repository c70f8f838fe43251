// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// A topic as one block of bytes (kolt_help_topic_block_header): the header,
// the context numbers, the paragraph bounds, the cross-reference records,
// the paragraph flags and the text, in that order.

#include <cstdint>
#include <cstring>

#include "c_handles.h"

namespace kolt::help::c_interface {

namespace {

constexpr std::uint32_t RoundUpTo4(std::uint64_t at) {
  return static_cast<std::uint32_t>((at + 3) & ~std::uint64_t{3});
}

// The header of the topic's block; header_size..cross_reference_size are
// where the parts go, and the returned total is the block's size.
std::uint64_t PlanBlock(const kolt::TopicView& topic, kolt_help_topic_block_header& header) {
  header = kolt_help_topic_block_header{};
  header.header_size = sizeof(kolt_help_topic_block_header);
  header.position = topic.Position;
  header.end = topic.End;
  header.context_number_count = static_cast<std::uint32_t>(topic.ContextNumbers.size());
  header.context_numbers = header.header_size;
  std::uint64_t at = header.context_numbers + 2 * std::uint64_t{header.context_number_count};
  header.paragraph_count = static_cast<std::uint32_t>(topic.Paragraphs.size());
  header.paragraph_bounds = RoundUpTo4(at);
  at = header.paragraph_bounds + 4 * (std::uint64_t{header.paragraph_count} + 1);
  header.cross_reference_count = static_cast<std::uint32_t>(topic.CrossRefs.size());
  header.cross_references = static_cast<std::uint32_t>(at);
  header.cross_reference_size = sizeof(kolt_help_block_cross_reference);
  at += std::uint64_t{header.cross_reference_size} * header.cross_reference_count;
  header.paragraph_flags = static_cast<std::uint32_t>(at);
  at += header.paragraph_count;
  header.text_length = static_cast<std::uint32_t>(topic.Text.size());
  header.text = static_cast<std::uint32_t>(at);
  return at + header.text_length;
}

template <typename Value>
unsigned char* Put(unsigned char* out, const Value& value) {
  std::memcpy(out, &value, sizeof(Value));
  return out + sizeof(Value);
}

}  // namespace

std::size_t TopicBlockSize(const kolt::TopicView& topic) {
  kolt_help_topic_block_header header;
  return static_cast<std::size_t>(PlanBlock(topic, header));
}

void WriteTopicBlock(const kolt::TopicView& topic, unsigned char* out) {
  kolt_help_topic_block_header header;
  PlanBlock(topic, header);
  // The gaps before aligned parts are zero, so the same topic always gives
  // the same bytes.
  std::memset(out + header.header_size, 0, header.paragraph_bounds - header.header_size);
  Put(out, header);
  if (!topic.ContextNumbers.empty()) {
    std::memcpy(out + header.context_numbers, topic.ContextNumbers.data(),
                topic.ContextNumbers.size_bytes());
  }
  unsigned char* bound = Put(out + header.paragraph_bounds, std::uint32_t{0});
  unsigned char* flag = out + header.paragraph_flags;
  for (const kolt::ParagraphView& paragraph : topic.Paragraphs) {
    // Each paragraph's bytes are a part of the topic's text, one after another.
    auto end = static_cast<std::uint32_t>(paragraph.Text.data() + paragraph.Text.size() -
                                          topic.Text.data());
    bound = Put(bound, end);
    *flag++ = paragraph.IsWrapped ? 1 : 0;
  }
  unsigned char* record = out + header.cross_references;
  for (const kolt::CrossRefEntry& reference : topic.CrossRefs) {
    kolt_help_block_cross_reference filled{};
    filled.offset = reference.Offset;
    filled.length = reference.Length;
    filled.target = reference.RefValue;
    filled.resolved = reference.Resolved() ? 1 : 0;
    record = Put(record, filled);
  }
  if (!topic.Text.empty()) std::memcpy(out + header.text, topic.Text.data(), topic.Text.size());
}

}  // namespace kolt::help::c_interface
