// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_LSP_MESSAGE_FRAMING_H_
#define KOLT_LSP_MESSAGE_FRAMING_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kolt::lsp {

// What the byte stream from the client yields, one frame at a time.
struct FrameEvent {
  enum class Kind {
    kMessage,    // Body holds one complete message body
    kBadHeader,  // a header block that announces no usable body; Text says why
    kTooLarge,   // a body above the limit: its bytes are skipped; Text says why
  };
  Kind EventKind = Kind::kMessage;
  std::string Body;
  std::string Text;
};

// Cuts the client's byte stream into message bodies: header fields ended by
// CR LF, an empty line, then exactly Content-Length bytes. Bytes may arrive
// in pieces of any size. A header block that cannot be used is dropped as a
// whole and the next block is read after it; a body too large to hold is
// skipped without being stored, so that memory stays bounded whatever the
// client announces.
class FrameDecoder {
 public:
  static constexpr std::size_t kMaxHeaderBytes = 8192;
  static constexpr std::uint64_t kMaxBodyBytes = 64u << 20;

  void Feed(std::string_view bytes);
  // The next complete event, or none until more bytes are fed.
  std::optional<FrameEvent> Next();
  // Bytes held for a frame that is not complete yet.
  std::size_t Pending() const { return buffer_.size() - consumed_; }

 private:
  std::optional<FrameEvent> ReadHeader();
  void Consume(std::size_t count);

  std::string buffer_;
  std::size_t consumed_ = 0;
  std::optional<std::size_t> bodyLength_;  // set while a body is being read
  std::uint64_t skipping_ = 0;             // bytes of a refused body still to drop
  bool droppingHeader_ = false;            // inside a header block above the limit
};

// One message body as it goes to the client.
std::string FrameMessage(std::string_view body);

}  // namespace kolt::lsp

#endif  // KOLT_LSP_MESSAGE_FRAMING_H_
