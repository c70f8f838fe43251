// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include <span>

#include "driver/driver.h"

int main(int argc, char** argv) {
  return kolt::RunDriver(std::span<char*>(argv, static_cast<std::size_t>(argc)));
}
