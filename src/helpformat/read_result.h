// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELPFORMAT_READ_RESULT_H_
#define KOLT_HELPFORMAT_READ_RESULT_H_

#include <string>
#include <utility>
#include <variant>

#include "common/status.h"

namespace kolt {

enum class ReadErrorKind {
  kCannotOpen,   // the file could not be opened
  kCannotRead,   // the system refused a read
  kNotHelpFile,  // no magic, or 4 bytes or fewer
  kDamaged,      // a help file whose bytes no writer produces
  kNoSuchTopic,  // the index has no slot for the context number
};

// Why reading a help file failed: a kind that a tool can act on, a one
// line English text that it can show, and the system's error code where
// the system refused (else 0).
struct ReadError {
  ReadErrorKind Kind;
  std::string Text;
  int SystemError = 0;

  // What a tool tells its user: the system's own reason where it gave one
  // ("No such file or directory"), else the text.
  std::string Reason() const { return SystemError != 0 ? SystemErrorText(SystemError) : Text; }
};

// The value read, or the error that stopped the read. Readers report what
// they find in a file as values: a tool reports and goes on.
template <typename T>
class ReadResult {
 public:
  ReadResult(T value) : outcome_(std::move(value)) {}          // NOLINT: implicit on purpose
  ReadResult(ReadError error) : outcome_(std::move(error)) {}  // NOLINT

  bool Ok() const { return std::holds_alternative<T>(outcome_); }
  explicit operator bool() const { return Ok(); }
  T& Value() { return std::get<T>(outcome_); }
  const T& Value() const { return std::get<T>(outcome_); }
  const ReadError& Error() const { return std::get<ReadError>(outcome_); }

 private:
  std::variant<T, ReadError> outcome_;
};

}  // namespace kolt

#endif  // KOLT_HELPFORMAT_READ_RESULT_H_
