// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_COMMON_STATUS_H_
#define KOLT_COMMON_STATUS_H_

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace kolt {

// What kind of failure ended an operation, for a caller that acts on it.
enum class StatusCode {
  kOk,
  kCannotOpen,   // a file could not be opened or created
  kCannotRead,   // the system refused a read
  kCannotWrite,  // the system refused a write, a rename, a removal or a directory
  kDiskFull,     // a write put fewer bytes on the disk than asked
  kNotHelpFile,  // no help file's magic, or too short to be one
  kDamaged,      // a help file whose bytes no writer produces
  kNoSuchTopic,  // the index has no slot for the context number
  kRefused,      // the request itself cannot be carried out (a target in use, ...)
  kUnsupported,  // this file system cannot do it at all
  kRejected,     // the input is not what it takes: a source kolt refuses, a wrong encoding
  kUsage,        // a command line the tool cannot take
};

// How an operation ended: its code, a one-line English text a tool can show,
// and the system's error code (errno) where the system gave one, else 0.
// Every reader, tool and library boundary reports through it; the compile
// path reports through the messages instead.
struct Status {
  StatusCode Code = StatusCode::kOk;
  std::string Message;
  int SystemError = 0;

  bool Ok() const { return Code == StatusCode::kOk; }
  explicit operator bool() const { return Ok(); }
  // What a tool tells its user: the system's own reason where it gave one
  // ("No such file or directory"), else the message.
  std::string Reason() const;

  friend bool operator==(const Status&, const Status&) = default;
};

inline Status OkStatus() {
  return {};
}

// The system's text for an error code, such as "No space left on device".
std::string SystemErrorText(int error);

// A failure the system reported with `error`; the text is the system's own
// description of it ("No such file or directory").
Status SystemStatus(StatusCode code, int error);
// OkStatus for 0, else SystemStatus(code, error): for a system call that
// gives 0 or the system's error code.
Status StatusFromError(StatusCode code, int error);
// The same status with its message led by the file it is about
// ("a.txt: No such file or directory").
Status WithPath(std::string_view path, Status status);

// The value that an operation produced, or the status that stopped it.
template <typename T>
class Result {
 public:
  Result(T value) : outcome_(std::move(value)) {}         // NOLINT: implicit on purpose
  Result(Status status) : outcome_(std::move(status)) {}  // NOLINT: a failure; never kOk

  bool Ok() const { return std::holds_alternative<T>(outcome_); }
  explicit operator bool() const { return Ok(); }
  // Only when Ok(); otherwise std::bad_variant_access.
  T& Value() & { return std::get<T>(outcome_); }
  const T& Value() const& { return std::get<T>(outcome_); }
  T&& Value() && { return std::get<T>(std::move(outcome_)); }
  // Only when not Ok(); otherwise std::bad_variant_access.
  const Status& Error() const { return std::get<Status>(outcome_); }

  // The same value, or the same failure.
  friend bool operator==(const Result&, const Result&) = default;

 private:
  std::variant<T, Status> outcome_;
};

}  // namespace kolt

#endif  // KOLT_COMMON_STATUS_H_
