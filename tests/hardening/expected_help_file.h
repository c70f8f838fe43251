// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_TESTS_HARDENING_EXPECTED_HELP_FILE_H_
#define KOLT_TESTS_HARDENING_EXPECTED_HELP_FILE_H_

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolt::testing {

// Help files built by hand from the file layout, byte by byte, to compare
// the compiler's output with: nothing here uses the writer.

inline void AppendLittleEndian(std::string& bytes, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct ExpectedParagraph {
  bool Wrapped;
  std::string Text;
};

struct ExpectedCrossRef {
  std::uint16_t Value;
  std::int16_t Offset;
  std::uint8_t Length;
};

// A topic record, type identifier included.
inline std::string TopicRecord(const std::vector<ExpectedParagraph>& paragraphs,
                               const std::vector<ExpectedCrossRef>& crossRefs) {
  std::string record;
  AppendLittleEndian(record, 10000, 2);
  AppendLittleEndian(record, static_cast<std::uint32_t>(paragraphs.size()), 2);
  for (const ExpectedParagraph& paragraph : paragraphs) {
    AppendLittleEndian(record, static_cast<std::uint32_t>(paragraph.Text.size()), 2);
    record.push_back(paragraph.Wrapped ? 1 : 0);
    record += paragraph.Text;
  }
  AppendLittleEndian(record, static_cast<std::uint32_t>(crossRefs.size()), 2);
  for (const ExpectedCrossRef& crossRef : crossRefs) {
    AppendLittleEndian(record, crossRef.Value, 2);
    AppendLittleEndian(record, static_cast<std::uint16_t>(crossRef.Offset), 2);
    AppendLittleEndian(record, crossRef.Length, 1);
  }
  return record;
}

// A context number and the number of the topic record (from 0) it indexes.
struct ExpectedIndexEntry {
  std::uint16_t ContextNumber;
  std::size_t Record;
};

// The whole file: header, the records from offset 12 on, and the index.
inline std::string HelpFile(const std::vector<std::string>& records,
                            std::vector<ExpectedIndexEntry> entries) {
  std::vector<std::uint32_t> positions;
  std::uint32_t position = 12;
  for (const std::string& record : records) {
    positions.push_back(position);
    position += static_cast<std::uint32_t>(record.size());
  }
  std::ranges::sort(entries, {}, &ExpectedIndexEntry::ContextNumber);
  std::size_t used = entries.size();
  std::size_t capacity = used == 0 ? 0 : (used / 10 + 1) * 10;
  std::string index;
  AppendLittleEndian(index, 10001, 2);
  AppendLittleEndian(index, static_cast<std::uint32_t>(used), 2);
  AppendLittleEndian(index, static_cast<std::uint32_t>(capacity), 2);
  for (const ExpectedIndexEntry& entry : entries) AppendLittleEndian(index, entry.ContextNumber, 2);
  index.append((capacity - used) * 2, '\xFF');
  for (const ExpectedIndexEntry& entry : entries) {
    AppendLittleEndian(index, positions.at(entry.Record), 4);
  }
  index.append((capacity - used) * 4, '\xFF');

  std::string file = "FBHF";
  AppendLittleEndian(file, position + static_cast<std::uint32_t>(index.size()) - 8, 4);
  AppendLittleEndian(file, position, 4);
  for (const std::string& record : records) file += record;
  return file + index;
}

}  // namespace kolt::testing

#endif  // KOLT_TESTS_HARDENING_EXPECTED_HELP_FILE_H_
