// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "c_handles.h"

#include <unordered_map>

namespace kolt::help::c_interface {

void ErrorMessages::Set(std::string message) const {
  std::lock_guard<std::mutex> hold(lock_);
  messages_[std::this_thread::get_id()] = std::move(message);
}

const char* ErrorMessages::Get() const {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = messages_.find(std::this_thread::get_id());
  return found == messages_.end() ? "" : found->second.c_str();
}

#ifdef KOLT_HELP_CHECK_HANDLES

namespace {

struct HandleRegistry {
  std::mutex lock;
  std::unordered_map<const void*, HandleKind> live;
};

HandleRegistry& Registry() {
  static HandleRegistry registry;
  return registry;
}

}  // namespace

void RegisterHandle(const void* handle, HandleKind kind) {
  HandleRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.lock);
  registry.live[handle] = kind;
}

void UnregisterHandle(const void* handle) {
  HandleRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.lock);
  registry.live.erase(handle);
}

bool IsLiveHandle(const void* handle, HandleKind kind) {
  HandleRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.lock);
  auto found = registry.live.find(handle);
  return found != registry.live.end() && found->second == kind;
}

#else

void RegisterHandle(const void*, HandleKind) {}
void UnregisterHandle(const void*) {}
bool IsLiveHandle(const void* handle, HandleKind) {
  return handle != nullptr;
}

#endif

kolt_help_status StatusOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kCannotOpen:
      return KOLT_HELP_CANNOT_OPEN;
    case ErrorKind::kCannotRead:
      return KOLT_HELP_CANNOT_READ;
    case ErrorKind::kNotHelpFile:
      return KOLT_HELP_NOT_HELP_FILE;
    case ErrorKind::kDamaged:
      return KOLT_HELP_DAMAGED;
    case ErrorKind::kNoSuchTopic:
      break;
  }
  return KOLT_HELP_NO_SUCH_TOPIC;
}

}  // namespace kolt::help::c_interface
