// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "common/input_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace kolt {
namespace {

TEST(InputEncodingTest, EveryByteOfAOneByteEncodingComesBackFromItsUtf8) {
  std::string everyByte;
  for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
  for (InputEncoding encoding : {InputEncoding::kLatin1, InputEncoding::kCp437}) {
    auto decoded = DecodeInput(everyByte, encoding, "--encoding");
    ASSERT_TRUE(decoded);
    auto encoded = EncodeText(decoded.Value(), encoding);
    // Index 0 holds the encoded bytes, index 1 the character that has no code in the encoding.
    // Equality for all 256 bytes also means that no two of them decode to the same character.
    ASSERT_EQ(encoded.index(), 0u);
    EXPECT_EQ(std::get<0>(encoded), everyByte);
  }
}

TEST(InputEncodingTest, ACharacterTheEncodingLacksIsNamedWithItsPlace) {
  struct Case {
    InputEncoding Encoding;
    std::string Text;
    std::string Encoded;  // empty: cannot be encoded
    // Missing and Offset are compared when Encoded is empty; the other rows leave them 0.
    char32_t Missing;
    std::size_t Offset;
  };
  // A character can have a different code in each encoding, as é does with 0xE9 in Latin-1 and
  // 0x82 in code page 437, or be absent from one: Ã has no code in 437.
  const Case cases[] = {
      {InputEncoding::kLatin1, "caf\xc3\xa9", "caf\xe9", 0, 0},
      {InputEncoding::kCp437, "caf\xc3\xa9", "caf\x82", 0, 0},
      {InputEncoding::kCp437, "\xe2\x94\x80\xc2\xa0", "\xc4\xff", 0, 0},
      {InputEncoding::kLatin1, "5 \xe2\x82\xac", "", U'\u20AC', 2},
      {InputEncoding::kCp437, "ab\xc3\x83", "", U'\u00C3', 2},
      // Bytes that are no UTF-8 are no character at all.
      {InputEncoding::kLatin1, "x\xe9y", "", U'\uFFFD', 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    auto encoded = EncodeText(c.Text, c.Encoding);
    if (c.Encoded.empty()) {
      ASSERT_EQ(encoded.index(), 1u);
      EXPECT_EQ(std::get<1>(encoded).Character, c.Missing);
      EXPECT_EQ(std::get<1>(encoded).Offset, c.Offset);
    } else {
      ASSERT_EQ(encoded.index(), 0u);
      EXPECT_EQ(std::get<0>(encoded), c.Encoded);
    }
  }
  // UTF-8 is UTF-8 already, whatever its bytes.
  EXPECT_EQ(std::get<0>(EncodeText("x\xe9y", InputEncoding::kUtf8)), "x\xe9y");
}

TEST(InputEncodingTest, BytesThatAreNoUtf8AreRefusedWithTheirLineAndTheToolsOption) {
  auto decoded = DecodeInput("a\nb\n\xef\xbb\xbf\xe9", InputEncoding::kUtf8, "--source-encoding");
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.Error().Code, StatusCode::kRejected);
  EXPECT_EQ(decoded.Error().Message,
            "not UTF-8: the byte 0xE9 on line 3 is not part of a UTF-8 character (name the "
            "file's encoding with --source-encoding latin1 or cp437)");
  // A byte-order mark at the start is dropped.
  EXPECT_EQ(DecodeInput("\xef\xbb\xbfok", InputEncoding::kUtf8, "").Value(), "ok");
}

}  // namespace
}  // namespace kolt
