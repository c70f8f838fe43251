// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The frame decoder must cut the same frames out of the client's bytes
// however they are split up by the pipe.

#include "lsp/message_framing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kolt::lsp {
namespace {

std::vector<std::string> Events(const std::string& bytes, std::size_t piece) {
  FrameDecoder decoder;
  std::vector<std::string> events;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    decoder.Feed(std::string_view(bytes).substr(at, piece));
    while (std::optional<FrameEvent> event = decoder.Next()) {
      events.push_back(event->EventKind == FrameEvent::Kind::kMessage ? "body " + event->Body
                                                                      : "problem " + event->Text);
    }
  }
  return events;
}

TEST(MessageFramingTest, SameFramesWhateverThePieces) {
  std::string bytes = FrameMessage("{\"a\":1}") + "Content-Length: x\r\n\r\n" +
                      std::string(9000, 'h') + "\r\n\r\n" + FrameMessage("") +
                      "Content-Length: 67108865\r\n\r\n" + std::string(67108865, '.') +
                      FrameMessage("\xC3\xA9\r\n\r\n");
  std::vector<std::string> expected = {
      "body {\"a\":1}",
      "problem Content-Length is not a number",
      "problem a header of more than 8192 bytes",
      "body ",
      "problem Content-Length 67108865 is above the limit of 67108864 bytes",
      "body \xC3\xA9\r\n\r\n",
  };
  for (std::size_t piece : {std::size_t{1} << 30, std::size_t{65536}, std::size_t{4093}}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(Events(bytes, piece), expected);
  }
  // One byte at a time, without the 64 MiB body that would take long so.
  std::string small = bytes.substr(0, bytes.find("Content-Length: 67108865"));
  expected.resize(4);
  EXPECT_EQ(Events(small, 1), expected);
}

TEST(MessageFramingTest, HoldsOnlyTheFrameBeingRead) {
  FrameDecoder decoder;
  for (int i = 0; i < 1000; ++i) {
    decoder.Feed(FrameMessage(std::string(1000, 'x')));
    while (decoder.Next()) {
    }
  }
  EXPECT_EQ(decoder.Pending(), 0u);
  decoder.Feed("Content-Length: 99999999999\r\n\r\n");
  ASSERT_TRUE(decoder.Next());
  decoder.Feed(std::string(1 << 20, 'y'));
  EXPECT_EQ(decoder.Pending(), 0u);  // the refused body's bytes are not kept
}

}  // namespace
}  // namespace kolt::lsp
