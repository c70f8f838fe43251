// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "helpformat/cross_ref_hook.h"

namespace kolt {
namespace {

class NoHandler final : public CrossRefHandler {
 public:
  void WriteCrossRefValue(ObjectStream& /*stream*/, std::uint16_t /*refValue*/) override {}
};

// None stands for NoCrossRefHook, so that no static initialisation order
// matters.
CrossRefHandler* currentHook = nullptr;

}  // namespace

CrossRefHandler& NoCrossRefHook() {
  static NoHandler handler;
  return handler;
}

CrossRefHandler& CrossRefHook() {
  return currentHook != nullptr ? *currentHook : NoCrossRefHook();
}

void SetCrossRefHook(CrossRefHandler& handler) {
  currentHook = &handler;
}

}  // namespace kolt
