// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_HELPFORMAT_HELP_FORMAT_TESTING_H_
#define KOLT_TESTS_HELPFORMAT_HELP_FORMAT_TESTING_H_

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/text_paragraph.h"
#include "helpformat/compiled_topic.h"
#include "helpformat/help_file_writer.h"
#include "helpformat/help_records.h"
#include "platform/console.h"
#include "platform/memory_file_system.h"
#include "stream/object_stream.h"
#include "support/temp_dir.h"

namespace kolt::testing {

// Bytes written as hexadecimal pairs, "10 27 00 00".
inline std::string HexBytes(std::string_view pairs) {
  std::istringstream in{std::string(pairs)};
  std::string bytes;
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

inline std::string Repeated(std::string_view bytes, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out.append(bytes);
  return out;
}

inline TextParagraph Paragraph(bool wrapped, std::string text) {
  return TextParagraph{wrapped, std::move(text)};
}

inline std::unique_ptr<ObjectStream> CreateHelpStream(FileSystem& disk, const std::string& path,
                                                      std::size_t bufferSize = 1024) {
  auto stream = std::make_unique<ObjectStream>(disk);
  stream->Initialise(path, ModeCreate, bufferSize);
  return stream;
}

// The bytes that `store` writes to a new stream, on a disk in memory.
template <typename Store>
std::string BytesWritten(Store store) {
  MemoryFileSystem disk;
  ObjectStream stream(disk);
  stream.Initialise("record.bin", ModeCreate, 1024);
  store(stream);
  stream.Close();
  return disk.Contents("record.bin").value_or("");
}

// A whole record: its type identifier and its fields, the reference values
// through `values` (none: as they stand).
inline std::string StoredBytes(const CompiledTopic& topic, CrossRefHandler* values = nullptr) {
  return BytesWritten([&](ObjectStream& stream) { StoreTopicRecord(stream, topic, values); });
}
inline std::string StoredBytes(const ContextIndex& index) {
  return BytesWritten([&](ObjectStream& stream) { StoreIndexRecord(stream, index); });
}

// A topic of the test files: its context numbers and the topic itself.
struct TopicToWrite {
  std::vector<std::uint16_t> ContextNumbers;
  std::shared_ptr<CompiledTopic> Topic;
};

// Writes a whole help file on a disk in memory through the writer, with the
// reference values through `values` (none: as they stand), and returns its
// bytes.
inline std::string WriteHelpFile(MemoryFileSystem& disk, const std::string& path,
                                 const std::vector<TopicToWrite>& topics,
                                 CrossRefHandler* values = nullptr) {
  CapturingConsole console;
  Messages messages(console);
  HelpFileWriter writer(messages);
  writer.Open(CreateHelpStream(disk, path));
  for (const TopicToWrite& planned : topics) {
    for (std::uint16_t number : planned.ContextNumbers) writer.RecordTopicPosition(number);
    writer.StoreTopic(*planned.Topic, values);
  }
  writer.Finish();
  return disk.Contents(path).value_or("(no file)");
}

// A topic with `paragraphs` paragraphs of growing length and `crossRefs`
// entries spread over its text; `seed` makes topics differ.
inline std::shared_ptr<CompiledTopic> SampleTopic(int paragraphs, int crossRefs, int seed) {
  auto topic = std::make_shared<CompiledTopic>();
  for (int i = 0; i < paragraphs; ++i) {
    std::string text(static_cast<std::size_t>((i * 7 + seed) % 40),
                     static_cast<char>('a' + (i + seed) % 26));
    text.push_back(i % 2 == 0 ? ' ' : '\r');
    topic->AppendParagraph(Paragraph(i % 2 == 0, text));
  }
  topic->SetCrossRefCount(static_cast<std::int16_t>(crossRefs));
  for (int i = 1; i <= crossRefs; ++i) {
    topic->AssignCrossRef(
        static_cast<std::int16_t>(i),
        CrossRefEntry{static_cast<std::uint16_t>(seed * 100 + i), static_cast<std::int16_t>(i * 3),
                      static_cast<std::uint8_t>(i % 256)});
  }
  return topic;
}

// The length of the record that a topic stores.
inline std::int32_t RecordLength(const CompiledTopic& topic) {
  std::size_t length = 2 + 2 + 2 + topic.CrossRefTable().size() * 5;
  for (TextParagraphView paragraph : topic.Paragraphs()) length += 3 + paragraph.TextBytes.size();
  return static_cast<std::int32_t>(length);
}

// A small file of three named topics for damaging: topic 1 at 12 with one
// cross-reference, topic 2 (also 5) with two paragraphs, topic 3 last.
inline std::vector<TopicToWrite> SmallHelpFileTopics() {
  auto first = std::make_shared<CompiledTopic>();
  first->AppendParagraph(Paragraph(true, "Hello world "));
  first->SetCrossRefCount(1);
  first->AssignCrossRef(1, CrossRefEntry{2, 7, 5});
  auto second = std::make_shared<CompiledTopic>();
  second->AppendParagraph(Paragraph(false, "  one\r"));
  second->AppendParagraph(Paragraph(true, "two "));
  auto third = std::make_shared<CompiledTopic>();
  third->AppendParagraph(Paragraph(true, "end "));
  third->SetCrossRefCount(2);
  third->AssignCrossRef(1, CrossRefEntry{1, 1, 3});
  third->AssignCrossRef(2, CrossRefEntry{5, 2, 1});
  return {{{1}, first}, {{2, 5}, second}, {{3}, third}};
}

}  // namespace kolt::testing

#endif  // KOLT_TESTS_HELPFORMAT_HELP_FORMAT_TESTING_H_
