// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "c_handles.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace kolt::help::c_interface {

namespace {

// The message tables this thread has written to. When the thread ends, its
// message leaves each table whose handle still exists.
class ThreadsTables {
 public:
  ThreadsTables() = default;
  ThreadsTables(const ThreadsTables&) = delete;
  ThreadsTables& operator=(const ThreadsTables&) = delete;

  ~ThreadsTables() {
    const std::thread::id self = std::this_thread::get_id();
    for (const auto& weak : tables_) {
      if (auto table = weak.lock()) {
        std::lock_guard<std::mutex> hold(table->Lock);
        table->Messages.erase(self);
      }
    }
  }

  // Called once per table, when the thread's first message goes into it.
  void Remember(const std::shared_ptr<ErrorMessages::Table>& table) {
    if (tables_.size() >= forgetAt_) {
      std::erase_if(tables_, [](const auto& weak) { return weak.expired(); });
      forgetAt_ = std::max<std::size_t>(kFirstForget, 2 * tables_.size());
    }
    tables_.push_back(table);
  }

 private:
  static constexpr std::size_t kFirstForget = 16;
  std::vector<std::weak_ptr<ErrorMessages::Table>> tables_;
  std::size_t forgetAt_ = kFirstForget;  // freed handles' tables are dropped then
};

thread_local ThreadsTables threadsTables;

}  // namespace

ErrorMessages::ErrorMessages() : table_(std::make_shared<Table>()) {}

void ErrorMessages::Set(std::string message) const {
  // Without memory for the message, the thread keeps the one before: a
  // status has been returned either way, and nothing may throw from here.
  const std::thread::id self = std::this_thread::get_id();
  try {
    bool first = false;
    {
      std::lock_guard<std::mutex> hold(table_->Lock);
      auto [entry, inserted] = table_->Messages.try_emplace(self);
      entry->second = std::move(message);
      first = inserted;
    }
    if (first) threadsTables.Remember(table_);
  } catch (const std::bad_alloc&) {
    std::lock_guard<std::mutex> hold(table_->Lock);
    table_->Messages.erase(self);
  }
}

const char* ErrorMessages::Get() const {
  std::lock_guard<std::mutex> hold(table_->Lock);
  auto found = table_->Messages.find(std::this_thread::get_id());
  return found == table_->Messages.end() ? "" : found->second.c_str();
}

std::size_t ErrorMessages::ThreadCount() const {
  std::lock_guard<std::mutex> hold(table_->Lock);
  return table_->Messages.size();
}

#ifdef KOLT_HELP_CHECK_HANDLES

namespace {

struct HandleRegistry {
  std::mutex Lock;
  std::unordered_map<const void*, HandleKind> Live;
};

HandleRegistry& Registry() {
  static HandleRegistry registry;
  return registry;
}

}  // namespace

void RegisterHandle(const void* handle, HandleKind kind) {
  HandleRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.Lock);
  registry.Live[handle] = kind;
}

void UnregisterHandle(const void* handle) {
  HandleRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.Lock);
  registry.Live.erase(handle);
}

bool IsLiveHandle(const void* handle, HandleKind kind) {
  HandleRegistry& registry = Registry();
  std::lock_guard<std::mutex> hold(registry.Lock);
  auto found = registry.Live.find(handle);
  return found != registry.Live.end() && found->second == kind;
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
