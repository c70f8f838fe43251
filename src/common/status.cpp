// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "common/status.h"

#include <cstring>

namespace kolt {

// Turns system error numbers into status values and text. A nonzero SystemError makes Reason look
// the text up afresh, so a path that WithPath put in front of Message does not show there.
std::string SystemErrorText(int error) {
  return std::strerror(error);
}

std::string Status::Reason() const {
  return SystemError != 0 ? SystemErrorText(SystemError) : Message;
}

Status SystemStatus(StatusCode code, int error) {
  return {code, SystemErrorText(error), error};
}

Status WithPath(std::string_view path, Status status) {
  status.Message.insert(0, std::string(path) + ": ");
  return status;
}

Status StatusFromError(StatusCode code, int error) {
  return error == 0 ? OkStatus() : SystemStatus(code, error);
}

}  // namespace kolt
