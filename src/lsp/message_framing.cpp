// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "lsp/message_framing.h"

#include <algorithm>
#include <cctype>

namespace kolt::lsp {
namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A decimal number of at most 19 digits, so that it always fits.
std::optional<std::uint64_t> ParseLength(std::string_view text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

struct HeaderReading {
  std::optional<std::uint64_t> Length;
  std::string Problem;
};

HeaderReading ReadHeaderFields(std::string_view block) {
  HeaderReading reading;
  while (!block.empty()) {
    std::size_t end = block.find(kLineEnd);
    std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view() : block.substr(end + 2);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      reading.Problem = "a header line without a colon";
      return reading;
    }
    if (!EqualsIgnoringCase(Trim(line.substr(0, colon)), "Content-Length")) continue;
    std::optional<std::uint64_t> length = ParseLength(Trim(line.substr(colon + 1)));
    if (!length || reading.Length) {
      reading.Problem = length ? "Content-Length given twice" : "Content-Length is not a number";
      reading.Length.reset();
      return reading;
    }
    reading.Length = length;
  }
  if (!reading.Length) reading.Problem = "no Content-Length";
  return reading;
}

FrameEvent Problem(FrameEvent::Kind kind, std::string text) {
  FrameEvent event;
  event.EventKind = kind;
  event.Text = std::move(text);
  return event;
}

}  // namespace

void FrameDecoder::Feed(std::string_view bytes) {
  if (skipping_ > 0) {
    std::size_t dropped =
        static_cast<std::size_t>(std::min<std::uint64_t>(skipping_, bytes.size()));
    skipping_ -= dropped;
    bytes.remove_prefix(dropped);
  }
  buffer_.append(bytes);
}

void FrameDecoder::Consume(std::size_t count) {
  consumed_ += count;
  // Drop what is read once it is the larger part, so that the buffer holds
  // about one frame and appending stays cheap.
  if (consumed_ > 4096 && consumed_ * 2 > buffer_.size()) {
    buffer_.erase(0, consumed_);
    consumed_ = 0;
  }
}

std::optional<FrameEvent> FrameDecoder::Next() {
  if (!bodyLength_) {
    std::optional<FrameEvent> header = ReadHeader();
    if (header || !bodyLength_) return header;
  }
  if (Pending() < *bodyLength_) return std::nullopt;
  FrameEvent event;
  event.Body = buffer_.substr(consumed_, *bodyLength_);
  Consume(*bodyLength_);
  bodyLength_.reset();
  return event;
}

// Reads a header block when one is complete: sets bodyLength_ for a usable
// one, or returns the event for one that is not. A block above the limit is
// refused once, however the bytes arrive, and dropped up to its end.
std::optional<FrameEvent> FrameDecoder::ReadHeader() {
  for (;;) {
    std::string_view pending = std::string_view(buffer_).substr(consumed_);
    std::size_t end = pending.find(kHeaderEnd);
    if (end == std::string_view::npos) {
      if (pending.size() <= kMaxHeaderBytes) return std::nullopt;
      // Keep the last bytes: they may begin the end of the block.
      Consume(pending.size() - (kHeaderEnd.size() - 1));
      if (droppingHeader_) return std::nullopt;
      droppingHeader_ = true;
      return Problem(FrameEvent::Kind::kBadHeader, "a header of more than 8192 bytes");
    }
    // The block is read before it is consumed: consuming may move the
    // buffer's bytes, and `pending` with them.
    bool dropped = droppingHeader_;
    bool tooLong = end > kMaxHeaderBytes;
    HeaderReading reading;
    if (!dropped && !tooLong) reading = ReadHeaderFields(pending.substr(0, end));
    Consume(end + kHeaderEnd.size());
    if (dropped) {
      droppingHeader_ = false;
      continue;
    }
    if (tooLong) return Problem(FrameEvent::Kind::kBadHeader, "a header of more than 8192 bytes");
    if (!reading.Length) return Problem(FrameEvent::Kind::kBadHeader, reading.Problem);
    if (*reading.Length > kMaxBodyBytes) {
      std::uint64_t held = std::min<std::uint64_t>(*reading.Length, Pending());
      Consume(static_cast<std::size_t>(held));
      skipping_ = *reading.Length - held;
      return Problem(FrameEvent::Kind::kTooLarge,
                     "Content-Length " + std::to_string(*reading.Length) +
                         " is above the limit of " + std::to_string(kMaxBodyBytes) + " bytes");
    }
    bodyLength_ = static_cast<std::size_t>(*reading.Length);
    return std::nullopt;
  }
}

std::string FrameMessage(std::string_view body) {
  std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  frame.append(body);
  return frame;
}

}  // namespace kolt::lsp
