// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Help file text as JSON strings: valid JSON for any bytes, UTF-8 kept.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "common/json_writer.h"
#include "common/text_encoding.h"

namespace kolt {
namespace {

struct JsonCase {
  const char* What;
  std::string Bytes;
  std::string Json;
};

const JsonCase kCases[] = {
    {"plain text", "Index", "\"Index\""},
    {"runs of plain text between escapes",
     "ab\"cd\x82"
     "ef\r",
     "\"ab\\\"cd\\u00E9ef\\r\""},
    {"quotation mark and reverse solidus", "a\"b\\c", "\"a\\\"b\\\\c\""},
    {"short escapes", "\b\t\n\f\r", "\"\\b\\t\\n\\f\\r\""},
    {"other control bytes and DEL", std::string("\x00\x1A\x7F", 3), "\"\\u0000\\u001A\\u007F\""},
    {"UTF-8 of two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
     "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\""},
    {"bytes of code page 437", "\x82\xB0\xE1", "\"\\u00E9\\u2591\\u00DF\""},
    {"the shown blank",
     "a\xFF"
     "b",
     "\"a\\u00A0b\""},
    {"a stray continuation byte", "\x80", "\"\\u00C7\""},
    {"an overlong form", "\xC0\xAF", "\"\\u2514\\u00BB\""},
    {"a surrogate", "\xED\xA0\x80", "\"\\u03C6\\u00E1\\u00C7\""},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\"\\u2320\\u00C9\\u00C7\\u00C7\""},
    {"a sequence cut short", "\xE2\x82", "\"\\u0393\\u00E9\""},
};

TEST(JsonStringTest, EscapesWhatJsonRequiresAndKeepsUtf8) {
  for (const JsonCase& c : kCases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(JsonString(c.Bytes), c.Json);
  }
  // A view of nothing, which holds no pointer: the sanitizers' builds stop
  // where one reaches a copy of memory.
  EXPECT_EQ(JsonString(std::string_view()), "\"\"");
  EXPECT_EQ(JsonString("plain"), "\"plain\"");
}

// Long strings are looked at in blocks: an escape must be found wherever it
// stands in one, first, last or across the end of a block, and the verdict
// on UTF-8 must follow the bytes.
TEST(JsonStringTest, EscapesAnywhereInALongStringAndTellsWhetherItWasUtf8) {
  struct Piece {
    std::string Bytes;
    std::string Json;
    bool Utf8;
  };
  const Piece pieces[] = {
      {"\"", "\\\"", true},
      {"\\", "\\\\", true},
      {"\r", "\\r", true},
      {std::string(1, '\0'), "\\u0000", true},
      {"\x1F", "\\u001F", true},
      {"\x7F", "\\u007F", true},
      {" ", " ", true},
      {"~", "~", true},
      {"\xC3\xA9", "\xC3\xA9", true},
      {"\xFF", "\\u00A0", false},
      {"\x80", "\\u00C7", false},
  };
  for (const Piece& piece : pieces) {
    for (std::size_t before = 0; before <= 40; ++before) {
      std::size_t after = 40 - before;
      std::string bytes = std::string(before, 'a') + piece.Bytes + std::string(after, 'b');
      SCOPED_TRACE(::testing::PrintToString(bytes));
      std::string json = "[";
      EXPECT_EQ(AppendJsonString(json, bytes), piece.Utf8);
      EXPECT_EQ(json,
                "[\"" + std::string(before, 'a') + piece.Json + std::string(after, 'b') + "\"");
      EXPECT_EQ(IsUtf8(bytes), piece.Utf8);
    }
  }
}

// Strings shorter than a block are looked at a word at a time, in two words
// that overlap: an escape must be found in either, and the writer's strings
// go the same way. (Its keys are literals checked as the program compiles.)
TEST(JsonStringTest, EscapesAnywhereInAShortString) {
  const std::pair<std::string, std::string> pieces[] = {
      {"\"", "\\\""},      {"\r", "\\r"},       {std::string(1, '\0'), "\\u0000"},
      {"\x7F", "\\u007F"}, {"\xFF", "\\u00A0"}, {"\xC3\xA9", "\xC3\xA9"},
  };
  for (const auto& [bytes, escaped] : pieces) {
    for (std::size_t size = 0; size <= 24; ++size) {
      for (std::size_t at = 0; at <= size; ++at) {
        std::string text = std::string(at, 'a') + bytes + std::string(size - at, 'b');
        std::string json =
            "\"" + std::string(at, 'a') + escaped + std::string(size - at, 'b') + "\"";
        SCOPED_TRACE(::testing::PrintToString(text));
        EXPECT_EQ(JsonString(text), json);
        JsonWriter writer;
        writer.BeginObject(JsonWriter::kInline);
        writer.Key("key");
        writer.String(text);
        writer.EndObject();
        EXPECT_EQ(writer.Take(), "{\"key\": " + json + "}\n");
      }
    }
  }
}

// Hexadecimal is made sixteen bytes at a time and the rest one at a time.
TEST(JsonStringTest, HexOfEveryByteAtEveryLength) {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes += static_cast<char>(255 - byte);
  for (std::size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 256u}) {
    for (std::size_t from : {0u, 1u, 7u}) {
      std::string_view piece = std::string_view(bytes).substr(from, std::min(size, 256 - from));
      JsonWriter writer;
      writer.HexString(piece);
      EXPECT_EQ(writer.Take(), "\"" + HexBytes(piece) + "\"\n") << size << " from " << from;
      std::string appended = "x";
      AppendHexString(appended, piece);
      EXPECT_EQ(appended, "x\"" + HexBytes(piece) + "\"");
    }
  }
}

TEST(JsonStringTest, WriterGivesHexBesideTheString) {
  JsonWriter json;
  json.BeginObject(JsonWriter::kInline);
  json.Key("text");
  EXPECT_FALSE(json.String("a\xFF"));
  json.Key("textHex");
  json.HexString(std::string("a\xFF\x00", 3));
  json.Key("n");
  json.Number(-2147483648);
  json.EndObject();
  EXPECT_EQ(json.Take(), "{\"text\": \"a\\u00A0\", \"textHex\": \"61ff00\", \"n\": -2147483648}\n");
}

TEST(JsonStringTest, Utf8SequencesAtTheEdgesOfTheirRanges) {
  struct Case {
    std::string Bytes;
    std::size_t Length;
  };
  const Case cases[] = {
      {"\xC2\x80", 2},         {"\xC1\xBF", 0},         {"\xDF\xBF", 2},
      {"\xE0\xA0\x80", 3},     {"\xE0\x9F\xBF", 0},     {"\xED\x9F\xBF", 3},
      {"\xED\xA0\x80", 0},     {"\xEF\xBF\xBF", 3},     {"\xF0\x90\x80\x80", 4},
      {"\xF0\x8F\xBF\xBF", 0}, {"\xF4\x8F\xBF\xBF", 4}, {"\xF4\x90\x80\x80", 0},
      {"\xF5\x80\x80\x80", 0}, {"\xE1\x80\x41", 0},     {"\xC3", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Bytes));
    EXPECT_EQ(Utf8SequenceLength(c.Bytes), c.Length);
  }
  EXPECT_EQ(DecodeUtf8Sequence("\xF4\x8F\xBF\xBF"), 0x10FFFFu);
  EXPECT_EQ(DecodeUtf8Sequence("\xE2\x82\xAC"), 0x20ACu);
}

}  // namespace
}  // namespace kolt
