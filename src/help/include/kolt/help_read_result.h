// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELP_HELP_READ_RESULT_H_
#define KOLT_HELP_HELP_READ_RESULT_H_

#include <string>
#include <utility>
#include <variant>

namespace kolt::help {

// What went wrong, for a program that wants to act on it.
enum class ErrorKind {
  kCannotOpen,   // the file could not be opened
  kCannotRead,   // the system refused a read
  kNotHelpFile,  // not a help file at all
  kDamaged,      // a help file whose bytes no writer produces
  kNoSuchTopic,  // the index has no topic for the context number
};

// Why a read failed: a kind and one line of English to show, such as
// "Damaged help file: the index position lies outside the file."
struct Error {
  ErrorKind Kind;
  std::string Text;
  int SystemError = 0;  // errno where the system refused an open or a read, else 0
};

// The value read, or the error that stopped the read. Whatever a file
// holds comes back this way; nothing is thrown for its contents.
template <typename T>
class ReadResult {
 public:
  ReadResult(T value) : outcome_(std::move(value)) {}  // NOLINT: implicit on purpose
  ReadResult(kolt::help::Error error) : outcome_(std::move(error)) {}  // NOLINT

  bool Ok() const { return std::holds_alternative<T>(outcome_); }
  explicit operator bool() const { return Ok(); }
  // Only when Ok(); otherwise std::bad_variant_access.
  T& Value() { return std::get<T>(outcome_); }
  const T& Value() const { return std::get<T>(outcome_); }
  // Only when not Ok(); otherwise std::bad_variant_access.
  const kolt::help::Error& Error() const { return std::get<kolt::help::Error>(outcome_); }

 private:
  std::variant<T, kolt::help::Error> outcome_;
};

}  // namespace kolt::help

#endif  // KOLT_HELP_HELP_READ_RESULT_H_
