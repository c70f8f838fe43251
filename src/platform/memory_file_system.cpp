// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "platform/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace kolt {
namespace {

constexpr std::size_t kLargestFile = std::numeric_limits<std::int32_t>::max();

IoResult Refused(int error) {
  return {IoOutcome::kRefused, 0, error};
}

}  // namespace

void MemoryFileSystem::Put(const std::string& path, std::string_view bytes) {
  files_[path] = std::make_shared<std::string>(bytes);
  pipeChunks_.erase(path);
}

void MemoryFileSystem::PutPipe(const std::string& path, std::string_view bytes, std::size_t chunk) {
  files_[path] = std::make_shared<std::string>(bytes);
  pipeChunks_[path] = std::max<std::size_t>(chunk, 1);
}

std::optional<std::string> MemoryFileSystem::Contents(const std::string& path) const {
  auto found = files_.find(path);
  if (found == files_.end()) return std::nullopt;
  return *found->second;
}

FileHandle MemoryFileSystem::Adopt(const std::string& path, bool writable) {
  FileHandle handle = nextHandle_++;
  auto pipe = pipeChunks_.find(path);
  open_[handle] =
      OpenFile{files_.at(path), 0, writable, pipe == pipeChunks_.end() ? 0 : pipe->second};
  return handle;
}

MemoryFileSystem::OpenFile* MemoryFileSystem::Find(FileHandle file) {
  auto found = open_.find(file);
  return found == open_.end() ? nullptr : &found->second;
}

bool MemoryFileSystem::QueryAttributes(const std::string& path) {
  return files_.contains(path);
}

FileHandle MemoryFileSystem::OpenRead(const std::string& path, int& error) {
  auto found = files_.find(path);
  if (found == files_.end()) {
    error = ENOENT;
    return kNoFile;
  }
  return Adopt(path, false);
}

FileHandle MemoryFileSystem::Create(const std::string& path, int& error) {
  if (path.empty()) {
    error = ENOENT;
    return kNoFile;
  }
  std::shared_ptr<std::string>& bytes = files_[path];
  if (bytes == nullptr) bytes = std::make_shared<std::string>();
  bytes->clear();
  FileHandle handle = Adopt(path, true);
  auto limit = spaceLimits_.find(path);
  if (limit != spaceLimits_.end()) open_[handle].spaceEnd = limit->second;
  return handle;
}

IoResult MemoryFileSystem::Read(FileHandle file, std::span<std::byte> into) {
  OpenFile* open = Find(file);
  if (open == nullptr) return Refused(EBADF);
  const std::string& bytes = *open->bytes;
  std::size_t count =
      open->position < bytes.size() ? std::min(into.size(), bytes.size() - open->position) : 0;
  if (count > 0) std::memcpy(into.data(), bytes.data() + open->position, count);
  open->position += count;
  return {IoOutcome::kDone, count, 0};
}

IoResult MemoryFileSystem::Write(FileHandle file, std::span<const std::byte> from) {
  OpenFile* open = Find(file);
  if (open == nullptr || !open->writable) return Refused(EBADF);
  if (from.size() > kLargestFile - open->position) return {IoOutcome::kShort, 0, EFBIG};
  if (open->position >= open->spaceEnd) return {IoOutcome::kShort, 0, EFBIG};
  bool fits = from.size() <= open->spaceEnd - open->position;
  if (!fits) from = from.first(open->spaceEnd - open->position);
  std::string& bytes = *open->bytes;
  std::size_t end = open->position + from.size();
  if (bytes.size() < end) bytes.resize(end, '\0');
  std::memcpy(bytes.data() + open->position, from.data(), from.size());
  open->position = end;
  return {fits ? IoOutcome::kDone : IoOutcome::kShort, from.size(), 0};
}

IoResult MemoryFileSystem::Seek(FileHandle file, std::int32_t position) {
  OpenFile* open = Find(file);
  if (open == nullptr) return Refused(EBADF);
  if (open->pipeChunk != 0) return Refused(ESPIPE);
  if (position < 0) return Refused(EINVAL);
  open->position = static_cast<std::size_t>(position);
  return {};
}

IoResult MemoryFileSystem::Size(FileHandle file, std::int32_t& size) {
  OpenFile* open = Find(file);
  if (open == nullptr) return Refused(EBADF);
  size = open->pipeChunk != 0 ? 0 : static_cast<std::int32_t>(open->bytes->size());
  return {};
}

bool MemoryFileSystem::IsRegularFile(FileHandle file) {
  OpenFile* open = Find(file);
  return open != nullptr && open->pipeChunk == 0;
}

IoResult MemoryFileSystem::Truncate(FileHandle file) {
  OpenFile* open = Find(file);
  if (open == nullptr || !open->writable) return Refused(EBADF);
  open->bytes->resize(std::min(open->bytes->size(), open->position));
  return {};
}

IoResult MemoryFileSystem::Close(FileHandle file) {
  return open_.erase(file) == 1 ? IoResult{} : Refused(EBADF);
}

int MemoryFileSystem::Remove(const std::string& path) {
  return files_.erase(path) == 1 ? 0 : ENOENT;
}

std::vector<std::string> MemoryFileSystem::ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  if (!directory.empty()) return names;
  for (const auto& [name, bytes] : files_) names.push_back(name);
  return names;
}

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  auto first = files_.find(a);
  auto second = files_.find(b);
  return first != files_.end() && second != files_.end() && first->second == second->second;
}

}  // namespace kolt
