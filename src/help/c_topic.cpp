// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The C interface's topic and layout handles: read-only once made, so any
// number of threads may read one at once.

#include <cstddef>
#include <memory>

#include "c_handles.h"
#include "view_layout.h"

using kolt::help::TopicLayout;
using namespace kolt::help::c_interface;

namespace {

// The sizes of the structs as the interface's first version declared them:
// up to the end of their last member then. Members added later come after
// it, so these stay as they are.
constexpr std::size_t kParagraphFirstSize =
    offsetof(kolt_help_paragraph, length) + sizeof(kolt_help_paragraph::length);
// FillStruct refuses a caller whose size member is below the first size. Above it, the smaller of
// the two sizes decides. If a struct began at 24 bytes and is 32 now, a caller that says 24 gets
// 24 bytes back, and one that says 40 gets 32 and reads 32 in its size member.
constexpr std::size_t kCrossReferenceFirstSize =
    offsetof(kolt_help_cross_reference, resolved) + sizeof(kolt_help_cross_reference::resolved);
constexpr std::size_t kLaidOutReferenceFirstSize =
    offsetof(kolt_help_laid_out_reference, span_count) +
    sizeof(kolt_help_laid_out_reference::span_count);
constexpr std::size_t kTopicContentsFirstSize =
    offsetof(kolt_help_topic_contents, cross_reference_fields) +
    sizeof(kolt_help_topic_contents::cross_reference_fields);
// The values of a record as this version fills them.
constexpr std::size_t kParagraphFields = 3;
// This has to equal the number of values that MakeTopicRecords appends for each cross-reference,
// since kolt_help_topic_read_contents reports it as the step from one record to the next.
constexpr std::size_t kCrossReferenceFields = 4;
constexpr std::size_t kSpanFirstSize =
    offsetof(kolt_help_span, end_byte) + sizeof(kolt_help_span::end_byte);

// The common way into the topic and layout calls that return a status. The checks run in this
// order because each makes the next one possible: the pointer is tested, then the handle is looked
// up, and only then is its Errors member used.
template <typename Handle, typename Body>
kolt_help_status WithHandle(const Handle* handle, HandleKind kind, Body&& body) {
  // Without a handle there is nowhere to keep a message, so the caller gets the status alone.
  if (handle == nullptr) return KOLT_HELP_INVALID_ARGUMENT;
  // A handle that is not live must not be touched, not even to store a message in its Errors.
  if (!IsLiveHandle(handle, kind)) return KOLT_HELP_INVALID_HANDLE;
  // Guarded turns an exception from body into a status, so none crosses the C interface. The body
  // receives the same Errors for the failures that it reports itself.
  return Guarded(handle->Errors, [&] { return body(handle->Errors); });
}

template <typename Body>
kolt_help_status WithTopic(const kolt_help_topic* topic, Body&& body) {
  return WithHandle(topic, HandleKind::kTopic, body);
}

template <typename Body>
kolt_help_status WithLayout(const kolt_help_layout* layout, Body&& body) {
  return WithHandle(layout, HandleKind::kLayout, body);
}

// Builds the message from the index as the caller gave it, counted from 0. Asking for paragraph 3
// where there are three gives "There is no paragraph 3 of 3."
kolt_help_status OutOfRange(const ErrorMessages& errors, const char* what, size_t index,
                            size_t count) {
  return Fail(errors, KOLT_HELP_INVALID_ARGUMENT,
              std::string("There is no ") + what + " " + std::to_string(index) + " of " +
                  std::to_string(count) + ".");
}

// Chooses the message without going through WithHandle, since it returns text and not a status.
// The two fixed texts cover the cases where the handle's own messages cannot be read.
template <typename Handle>
const char* ErrorOf(const Handle* handle, HandleKind kind, const char* none, const char* notLive) {
  if (handle == nullptr) return none;
  if (!IsLiveHandle(handle, kind)) return notLive;
  return handle->Errors.Get();
}

}  // namespace

namespace kolt::help::c_interface {

// Flattens paragraphs and cross-references into plain arrays of numbers. Topic must already be
// set, with its paragraphs lying inside its text, because the starts come from subtracting
// pointers. Clearing first means a second call replaces the records instead of adding to them. Two
// paragraphs of 5 and 7 bytes, the second wrapped, give 0, 5, 0, 5, 7, 1.
void MakeTopicRecords(kolt_help_topic& handle) {
  const kolt::TopicView& topic = handle.Topic;
  handle.ParagraphRecords.clear();
  handle.ParagraphRecords.reserve(kParagraphFields * topic.Paragraphs.size());
  for (const kolt::ParagraphView& paragraph : topic.Paragraphs) {
    // Each paragraph's bytes are a part of the topic's text.
    auto start = static_cast<std::int32_t>(paragraph.Text.data() - topic.Text.data());
    auto length = static_cast<std::int32_t>(paragraph.Text.size());
    // Start, length, wrapped: callers read the values by place, so this order is part of the
    // interface, and their number has to match kParagraphFields.
    handle.ParagraphRecords.insert(handle.ParagraphRecords.end(),
                                   {start, length, paragraph.IsWrapped ? 1 : 0});
  }
  handle.CrossReferenceRecords.clear();
  handle.CrossReferenceRecords.reserve(kCrossReferenceFields * topic.CrossRefs.size());
  for (const kolt::CrossRefEntry& reference : topic.CrossRefs) {
    // Offset, length, target, resolved, in this order. The number of values has to match
    // kCrossReferenceFields.
    handle.CrossReferenceRecords.insert(
        handle.CrossReferenceRecords.end(),
        {reference.Offset, reference.Length, reference.RefValue, reference.Resolved() ? 1 : 0});
  }
}

}  // namespace kolt::help::c_interface

extern "C" {

void kolt_help_topic_free(kolt_help_topic* topic) {
  // Freeing null does nothing, and neither does freeing a handle that is not live as a topic.
  if (topic == nullptr || !IsLiveHandle(topic, HandleKind::kTopic)) return;
  // The handle leaves the register before its memory is released. The other way round, a new
  // handle could be given the same address and then be struck off in place of this one.
  UnregisterHandle(topic);
  delete topic;
}

const char* kolt_help_topic_error(const kolt_help_topic* topic) {
  return ErrorOf(topic, HandleKind::kTopic, "No topic handle was given.",
                 "Not a topic handle in use.");
}

kolt_help_status kolt_help_topic_position(const kolt_help_topic* topic, int32_t* position,
                                          int32_t* end) {
  return WithTopic(topic, [&](const ErrorMessages&) {
    // Both places are optional, so a caller that wants only one of the numbers passes null for the
    // other, and null is no error here.
    if (position != nullptr) *position = topic->Topic.Position;
    if (end != nullptr) *end = topic->Topic.End;
    return KOLT_HELP_OK;
  });
}

kolt_help_status kolt_help_topic_context_numbers(const kolt_help_topic* topic,
                                                 const uint16_t** numbers, size_t* count) {
  // The caller gets a pointer into the handle's own data, not a copy, so it must not be used after
  // kolt_help_topic_free. Both places are checked before either is written, so a refused call
  // leaves them as they were.
  return WithTopic(topic, [&](const ErrorMessages& errors) {
    if (numbers == nullptr) return NullArgument(errors, "place for the numbers");
    if (count == nullptr) return NullArgument(errors, "place for the count");
    *numbers = topic->Topic.ContextNumbers.data();
    *count = topic->Topic.ContextNumbers.size();
    return KOLT_HELP_OK;
  });
}

kolt_help_status kolt_help_topic_text(const kolt_help_topic* topic, const char** text,
                                      size_t* length) {
  // The text is lent by the handle. Its length comes from the view, and the caller has to go by
  // that length, not look for a closing zero.
  return WithTopic(topic, [&](const ErrorMessages& errors) {
    if (text == nullptr) return NullArgument(errors, "place for the text");
    if (length == nullptr) return NullArgument(errors, "place for the length");
    *text = topic->Topic.Text.data();
    *length = topic->Topic.Text.size();
    return KOLT_HELP_OK;
  });
}

kolt_help_status kolt_help_topic_paragraph_count(const kolt_help_topic* topic, size_t* count) {
  return WithTopic(topic, [&](const ErrorMessages& errors) {
    if (count == nullptr) return NullArgument(errors, "place for the count");
    *count = topic->Topic.Paragraphs.size();
    return KOLT_HELP_OK;
  });
}

kolt_help_status kolt_help_topic_paragraph(const kolt_help_topic* topic, size_t index,
                                           kolt_help_paragraph* paragraph) {
  return WithTopic(topic, [&](const ErrorMessages& errors) {
    if (paragraph == nullptr) return NullArgument(errors, "place for the paragraph");
    const auto& paragraphs = topic->Topic.Paragraphs;
    if (index >= paragraphs.size()) {
      return OutOfRange(errors, "paragraph", index, paragraphs.size());
    }
    // The size member stays 0 here, because FillStruct sets it to the number of bytes it copies.
    kolt_help_paragraph filled{};
    filled.wrapped = paragraphs[index].IsWrapped ? 1 : 0;
    // Points into the topic's text, where the next paragraph may follow at once, so only the
    // length tells where this one ends.
    filled.text = paragraphs[index].Text.data();
    filled.length = paragraphs[index].Text.size();
    return FillStruct(errors, paragraph, filled, kParagraphFirstSize, "paragraph");
  });
}

kolt_help_status kolt_help_topic_cross_reference_count(const kolt_help_topic* topic,
                                                       size_t* count) {
  return WithTopic(topic, [&](const ErrorMessages& errors) {
    if (count == nullptr) return NullArgument(errors, "place for the count");
    *count = topic->Topic.CrossRefs.size();
    return KOLT_HELP_OK;
  });
}

kolt_help_status kolt_help_topic_cross_reference(const kolt_help_topic* topic, size_t index,
                                                 kolt_help_cross_reference* reference) {
  return WithTopic(topic, [&](const ErrorMessages& errors) {
    if (reference == nullptr) return NullArgument(errors, "place for the cross-reference");
    const auto& references = topic->Topic.CrossRefs;
    if (index >= references.size()) {
      return OutOfRange(errors, "cross-reference", index, references.size());
    }
    kolt_help_cross_reference filled{};
    filled.offset = references[index].Offset;
    filled.length = references[index].Length;
    // The target is filled in whether or not the reference is resolved, so callers should look at
    // resolved before they follow it.
    filled.target = references[index].RefValue;
    filled.resolved = references[index].Resolved() ? 1 : 0;
    return FillStruct(errors, reference, filled, kCrossReferenceFirstSize, "cross-reference");
  });
}

kolt_help_status kolt_help_topic_read_contents(const kolt_help_topic* topic,
                                               kolt_help_topic_contents* contents) {
  // Gives in one call what the single calls above give piece by piece. The pointers lead into the
  // handle, so they last as long as it does.
  return WithTopic(topic, [&](const ErrorMessages& errors) {
    if (contents == nullptr) return NullArgument(errors, "place for the contents");
    kolt_help_topic_contents filled{};
    filled.position = topic->Topic.Position;
    filled.end = topic->Topic.End;
    filled.context_numbers = topic->Topic.ContextNumbers.data();
    filled.context_number_count = topic->Topic.ContextNumbers.size();
    filled.text = topic->Topic.Text.data();
    filled.text_length = topic->Topic.Text.size();
    // Record i begins at value i times paragraph_fields: with 3 fields, paragraph 2 begins at
    // value 6. Callers should step by the field count they are given, not by a number of their
    // own.
    filled.paragraphs = topic->ParagraphRecords.data();
    // This counts records, not values, so the array holds this many times paragraph_fields.
    filled.paragraph_count = topic->Topic.Paragraphs.size();
    filled.paragraph_fields = kParagraphFields;
    filled.cross_references = topic->CrossReferenceRecords.data();
    filled.cross_reference_count = topic->Topic.CrossRefs.size();
    filled.cross_reference_fields = kCrossReferenceFields;
    return FillStruct(errors, contents, filled, kTopicContentsFirstSize, "topic contents");
  });
}

kolt_help_status kolt_help_topic_layout(const kolt_help_topic* topic, size_t width,
                                        kolt_help_layout** layout) {
  // Cleared before the topic is checked, so that after a failed call the caller holds null and not
  // an old pointer that it might free.
  if (layout != nullptr) *layout = nullptr;
  return WithTopic(topic, [&](const ErrorMessages& errors) {
    if (layout == nullptr) return NullArgument(errors, "place for the layout");
    // Checked while the width is still a size_t, so the conversion to int below cannot change its
    // value.
    if (width == 0 || width > 32767) {
      return Fail(errors, KOLT_HELP_INVALID_ARGUMENT,
                  "The width must be from 1 to 32767 columns, not " + std::to_string(width) + ".");
    }
    // The unique_ptr owns the layout until the end, so it is freed if laying out or registering
    // throws.
    auto handle = std::make_unique<kolt_help_layout>();
    handle->Layout = kolt::help::LayOutView(topic->Topic, static_cast<int>(width));
    // Registering comes before release: if it throws, the handle is still owned here, and the
    // caller's pointer is still null.
    RegisterHandle(handle.get(), HandleKind::kLayout);
    *layout = handle.release();
    return KOLT_HELP_OK;
  });
}

void kolt_help_layout_free(kolt_help_layout* layout) {
  // The same rules as in kolt_help_topic_free, with the kind for layouts: a topic handle passed
  // here is not taken for one.
  if (layout == nullptr || !IsLiveHandle(layout, HandleKind::kLayout)) return;
  UnregisterHandle(layout);
  delete layout;
}

const char* kolt_help_layout_error(const kolt_help_layout* layout) {
  return ErrorOf(layout, HandleKind::kLayout, "No layout handle was given.",
                 "Not a layout handle in use.");
}

kolt_help_status kolt_help_layout_line_count(const kolt_help_layout* layout, size_t* count) {
  return WithLayout(layout, [&](const ErrorMessages& errors) {
    if (count == nullptr) return NullArgument(errors, "place for the count");
    *count = layout->Layout.Lines.size();
    return KOLT_HELP_OK;
  });
}

kolt_help_status kolt_help_layout_line(const kolt_help_layout* layout, size_t index,
                                       const char** text, size_t* length) {
  // Only the place for the text is required. The text comes from c_str and so ends in a zero,
  // which is why the length may be left out.
  return WithLayout(layout, [&](const ErrorMessages& errors) {
    if (text == nullptr) return NullArgument(errors, "place for the text");
    const auto& lines = layout->Layout.Lines;
    if (index >= lines.size()) return OutOfRange(errors, "line", index, lines.size());
    *text = lines[index].Text.c_str();
    if (length != nullptr) *length = lines[index].Text.size();
    return KOLT_HELP_OK;
  });
}

kolt_help_status kolt_help_layout_reference_count(const kolt_help_layout* layout, size_t* count) {
  return WithLayout(layout, [&](const ErrorMessages& errors) {
    if (count == nullptr) return NullArgument(errors, "place for the count");
    *count = layout->Layout.CrossReferences.size();
    return KOLT_HELP_OK;
  });
}

kolt_help_status kolt_help_layout_reference(const kolt_help_layout* layout, size_t index,
                                            kolt_help_laid_out_reference* reference) {
  return WithLayout(layout, [&](const ErrorMessages& errors) {
    if (reference == nullptr) return NullArgument(errors, "place for the cross-reference");
    const auto& references = layout->Layout.CrossReferences;
    if (index >= references.size()) {
      return OutOfRange(errors, "laid-out cross-reference", index, references.size());
    }
    kolt_help_laid_out_reference filled{};
    // The entry's number in the topic's own cross-reference table, from 0. It need not equal the
    // index asked for, which counts the references of the layout.
    filled.index = references[index].Index;
    filled.target = references[index].Target;
    filled.resolved = references[index].Resolved() ? 1 : 0;
    // The limit for span_index in kolt_help_layout_span, which hands the spans out one by one.
    filled.span_count = references[index].Spans.size();
    return FillStruct(errors, reference, filled, kLaidOutReferenceFirstSize,
                      "laid-out cross-reference");
  });
}

kolt_help_status kolt_help_layout_span(const kolt_help_layout* layout, size_t reference_index,
                                       size_t span_index, kolt_help_span* span) {
  return WithLayout(layout, [&](const ErrorMessages& errors) {
    if (span == nullptr) return NullArgument(errors, "place for the span");
    const auto& references = layout->Layout.CrossReferences;
    // The reference has to be checked before the span, since the list of spans is reached through
    // it.
    if (reference_index >= references.size()) {
      return OutOfRange(errors, "laid-out cross-reference", reference_index, references.size());
    }
    const auto& spans = references[reference_index].Spans;
    if (span_index >= spans.size()) return OutOfRange(errors, "span", span_index, spans.size());
    const kolt::help::LayoutSpan& found = spans[span_index];
    // Filled by position, so the values must keep the order of kolt_help_span's members. The
    // leading 0 is the size, which FillStruct replaces.
    kolt_help_span filled{
        0, found.Line, found.FirstColumn, found.EndColumn, found.FirstByte, found.EndByte};
    return FillStruct(errors, span, filled, kSpanFirstSize, "span");
  });
}

}  // extern "C"
