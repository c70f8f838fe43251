// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "common/short_string.h"

#include <gtest/gtest.h>

#include <string>

#include "common/little_endian.h"

namespace kolt {
namespace {

TEST(ShortStringTest, JoinsAndAppendsUpTo255Bytes) {
  // 200 and 100 bytes make 300, so the join keeps the first 255 and cuts the b's to 55.
  ShortString joined = JoinShort({std::string(200, 'a'), std::string(100, 'b')});
  EXPECT_EQ(joined.view(), std::string(200, 'a') + std::string(55, 'b'));
  joined.Append('c');
  EXPECT_EQ(joined.size(), ShortString::kCapacity);

  ShortString text("abcdef");
  text.Erase(1, 2);
  EXPECT_EQ(text.view(), "adef");
  // Index 3 of adef leaves one byte to remove, so the count of 10 is clipped.
  text.Erase(3, 10);
  EXPECT_EQ(text.view(), "ade");
  text.Erase(5, 1);
  EXPECT_EQ(text.view(), "ade");
}

TEST(ShortStringTest, UpperCasesOnlyAsciiLetters) {
  // The backquote, the opening brace and the at sign border the letter ranges, so they catch a
  // bound that is off by one.
  std::string bytes = "az AZ 09 _{}`@ \xe4\xfc\x80\xff";
  std::string expected = "AZ AZ 09 _{}`@ \xe4\xfc\x80\xff";
  EXPECT_EQ(UpperCaseAscii(bytes).view(), expected);
  EXPECT_EQ(UpperCaseAsciiString(bytes), expected);
}

TEST(LittleEndianTest, LowByteFirst) {
  unsigned char bytes[4];
  EncodeFixed16(bytes, 0x2710);
  EXPECT_EQ(bytes[0], 0x10);
  EXPECT_EQ(bytes[1], 0x27);
  // The low byte 0x46 comes first, then 0x42, 0x48 and 0x46, which spell FBHF; the first two alone
  // decode to 0x4246.
  EncodeFixed32(bytes, 0x46484246);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 4), "FBHF");
  EXPECT_EQ(DecodeFixed32(bytes), 0x46484246u);
  EXPECT_EQ(DecodeFixed16(bytes), 0x4246);
}

}  // namespace
}  // namespace kolt
