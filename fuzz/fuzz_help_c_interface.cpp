// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The C interface of libkolt-help on arbitrary bytes: whatever they are, an
// open, every topic the index or the walk reaches, and its layout end in a
// status and a message, never a crash; what the interface hands out stays
// inside what it says it holds.

#include <kolt/help.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.h"

namespace kolt::fuzzing {
namespace {

// Opens the input as a help file in memory and reads its topics along two paths: by the numbers in
// the index, then by walking from one position to the next. Both paths hand each topic to
// ReadTopic, which checks its text, paragraphs and references and passes its layout on to
// ReadLayout. The limit holds for each path separately, so one input reads at most 128 topics.
constexpr int kMostTopics = 64;

void RequireMessage(const char* message) {
  Require(message != nullptr && std::strlen(message) > 0, "a failure has a message");
}

void ReadLayout(const kolt_help_layout* layout) {
  size_t lines = 0;
  Require(kolt_help_layout_line_count(layout, &lines) == KOLT_HELP_OK, "a layout has lines");
  for (size_t i = 0; i < lines; ++i) {
    const char* text = nullptr;
    size_t length = 0;
    Require(kolt_help_layout_line(layout, i, &text, &length) == KOLT_HELP_OK, "a line reads");
    // strlen stops at the first 0 byte, so equality also shows that no 0 byte lies within the
    // line.
    Require(std::strlen(text) == length, "a line ends with its 0 byte");
  }
  size_t references = 0;
  kolt_help_layout_reference_count(layout, &references);
  for (size_t r = 0; r < references; ++r) {
    kolt_help_laid_out_reference reference = KOLT_HELP_LAID_OUT_REFERENCE_INIT;
    Require(kolt_help_layout_reference(layout, r, &reference) == KOLT_HELP_OK, "a reference");
    Require(reference.span_count > 0, "a laid-out reference shows somewhere");
    for (size_t s = 0; s < reference.span_count; ++s) {
      kolt_help_span span = KOLT_HELP_SPAN_INIT;
      Require(kolt_help_layout_span(layout, r, s, &span) == KOLT_HELP_OK, "a span reads");
      const char* text = nullptr;
      size_t length = 0;
      // The status of the next call is not tested, so this check is what makes the line number a
      // valid one.
      Require(span.line < lines, "a span is on a line of the layout");
      kolt_help_layout_line(layout, span.line, &text, &length);
      // The end is exclusive: a span with first byte 3 and end byte 6 covers bytes 3, 4 and 5, may
      // end exactly at the line's length, and is never empty.
      Require(span.first_byte < span.end_byte && span.end_byte <= length,
              "a span's bytes are in its line");
      Require(span.first_column < span.end_column, "a span takes columns");
    }
  }
  Require(kolt_help_layout_line(layout, lines, nullptr, nullptr) == KOLT_HELP_INVALID_ARGUMENT,
          "a line past the end is refused");
}

void ReadTopic(const kolt_help_topic* topic, size_t width) {
  const char* text = nullptr;
  size_t length = 0;
  Require(kolt_help_topic_text(topic, &text, &length) == KOLT_HELP_OK, "a topic has text");
  size_t paragraphs = 0, total = 0;
  kolt_help_topic_paragraph_count(topic, &paragraphs);
  for (size_t i = 0; i < paragraphs; ++i) {
    kolt_help_paragraph paragraph = KOLT_HELP_PARAGRAPH_INIT;
    Require(kolt_help_topic_paragraph(topic, i, &paragraph) == KOLT_HELP_OK, "a paragraph");
    total += paragraph.length;
  }
  // Paragraphs of 10 and 5 bytes need a text of exactly 15, so nothing may stand between them
  // uncounted.
  Require(total == length, "the text is the paragraphs' text");
  size_t references = 0;
  kolt_help_topic_cross_reference_count(topic, &references);
  for (size_t i = 0; i < references; ++i) {
    kolt_help_cross_reference reference = KOLT_HELP_CROSS_REFERENCE_INIT;
    Require(kolt_help_topic_cross_reference(topic, i, &reference) == KOLT_HELP_OK, "a reference");
    Require((reference.target != KOLT_HELP_UNRESOLVED_TARGET) == (reference.resolved != 0),
            "resolved says whether there is a target");
  }
  kolt_help_layout* layout = nullptr;
  Require(kolt_help_topic_layout(topic, 0, &layout) == KOLT_HELP_INVALID_ARGUMENT,
          "a width of 0 is refused");
  // The message of the refused layout is read from the topic, whereas failures to open or find a
  // topic leave theirs on the file.
  RequireMessage(kolt_help_topic_error(topic));
  Require(kolt_help_topic_layout(topic, width, &layout) == KOLT_HELP_OK, "a topic lays out");
  ReadLayout(layout);
  kolt_help_layout_free(layout);
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolt::fuzzing;
  // The width runs from 1 to 120, so it is never the 0 that ReadTopic expects to be refused: 250
  // bytes give 1 + 10 = 11.
  size_t width = 1 + size % 120;
  kolt_help_file* file = nullptr;
  kolt_help_status opened = kolt_help_open_bytes(data, size, &file);
  // The handle is needed even after a failed open, because the error message is read from it, and
  // it still has to be freed.
  Require(file != nullptr, "an open in memory always gives a handle");
  if (opened != KOLT_HELP_OK) {
    Require(opened != KOLT_HELP_CANNOT_OPEN, "bytes in memory always open");
    RequireMessage(kolt_help_file_error(file));
    kolt_help_file_free(file);
    return 0;
  }
  const uint16_t* numbers = nullptr;
  size_t count = 0;
  Require(kolt_help_file_context_numbers(file, &numbers, &count) == KOLT_HELP_OK, "an index");
  for (size_t i = 0; i < count && i < kMostTopics; ++i) {
    kolt_help_topic* topic = nullptr;
    if (kolt_help_find_topic(file, numbers[i], &topic) == KOLT_HELP_OK) {
      ReadTopic(topic, width);
    } else {
      Require(topic == nullptr, "a failed find gives no topic");
      RequireMessage(kolt_help_file_error(file));
    }
    // Reached on both branches; after a failed find the pointer is null.
    kolt_help_topic_free(topic);
  }
  int32_t position = 0, end = 0;
  kolt_help_file_topic_range(file, &position, &end);
  for (int walked = 0; position < end && walked < kMostTopics; ++walked) {
    kolt_help_topic* topic = nullptr;
    if (kolt_help_topic_at(file, position, &topic) != KOLT_HELP_OK) {
      RequireMessage(kolt_help_file_error(file));
      // The next position comes only from a topic that was read, so the walk cannot go on past a
      // failure.
      break;
    }
    int32_t next = 0;
    kolt_help_topic_position(topic, nullptr, &next);
    // A topic that gave its own position as the next would otherwise be read again and again until
    // the limit.
    Require(next > position, "the walk moves forward");
    ReadTopic(topic, width);
    kolt_help_topic_free(topic);
    position = next;
  }
  kolt_help_file_free(file);
  return 0;
}
