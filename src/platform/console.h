// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_PLATFORM_CONSOLE_H_
#define KOLT_PLATFORM_CONSOLE_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace kolt {

// Where the banner, the syntax message and every message go. Writes are
// unbuffered and a failed write is ignored: a message must never become a
// second failure.
class Console {
 public:
  virtual ~Console() = default;
  virtual void Write(std::string_view bytes) = 0;
};

// Standard output of this process, written with one write(2) per call.
Console& StandardOutput();

// The handles of the standard streams, for a writer that must see every
// failure and for FileSystem::IsTerminal.
FileHandle StandardInputHandle();
FileHandle StandardOutputHandle();
FileHandle StandardErrorHandle();

// Whether standard input, and standard output, are a terminal.
bool StandardInputIsTerminal();
bool StandardOutputIsTerminal();

// Collects everything written, for tests and for tools that post-process it.
class CapturingConsole : public Console {
 public:
  void Write(std::string_view bytes) override { text_.append(bytes); }
  const std::string& text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

}  // namespace kolt

#endif  // KOLT_PLATFORM_CONSOLE_H_
