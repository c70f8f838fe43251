// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "platform/faulty_file_system.h"

namespace kolt {

// Wraps another file system and makes chosen calls fail, so that error paths can be exercised.
// Each forwarding method first goes through Count, which numbers the call, looks for a planned
// fault and logs the call; with no fault the call passes to the inner file system unchanged. Calls
// are numbered from 1 for each kind of operation, across all paths and handles together. Handles
// are tied to their paths when opened, so that later calls on them can be logged by path.
int FaultyFileSystem::Calls(FileOperation operation) const {
  auto found = calls_.find(operation);
  return found == calls_.end() ? 0 : found->second;
}

// The first matching fault in the list wins. A fault set for call 2 strikes only the second call
// of its operation; with LaterCallsToo it strikes the second, third and so on. The result points
// into the fault list.
const Fault* FaultyFileSystem::Count(FileOperation operation, const std::string& path) {
  int call = ++calls_[operation];
  const Fault* chosen = nullptr;
  for (const Fault& fault : faults_) {
    if (fault.Operation != operation) continue;
    if (call == fault.Call || (fault.LaterCallsToo && call > fault.Call)) {
      chosen = &fault;
      break;
    }
  }
  // Logged before the operation runs, with whether a fault was chosen; a failure of the inner file
  // system itself does not show here.
  log_.push_back(FileCall{operation, path, chosen != nullptr});
  return chosen;
}

const Fault* FaultyFileSystem::Count(FileOperation operation, FileHandle file) {
  auto found = paths_.find(file);
  // A handle that was not opened through this object, or is already closed, is logged with an
  // empty path.
  return Count(operation, found == paths_.end() ? std::string() : found->second);
}

Result<FileHandle> FaultyFileSystem::Opened(Result<FileHandle> file, const std::string& path) {
  // Only a successful open has a handle to record. Assignment replaces the old path when the
  // system reuses a handle number.
  if (file) paths_[file.Value()] = path;
  return file;
}

IoResult FaultyFileSystem::Refusal(const Fault& fault) {
  // Disk full has a fixed error; the other kinds bring their own. Operations that cannot be cut
  // short end up here for a short fault too, so it acts as a plain refusal.
  return {IoOutcome::kRefused, 0, fault.Kind == FaultKind::kDiskFull ? ENOSPC : fault.Error};
}

bool FaultyFileSystem::QueryAttributes(const std::string& path) {
  // A fault reads as a failed query, and the inner file system is then not asked.
  return Count(FileOperation::kQuery, path) == nullptr && inner_.QueryAttributes(path);
}

Result<FileHandle> FaultyFileSystem::OpenRead(const std::string& path) {
  if (const Fault* fault = Count(FileOperation::kOpen, path)) {
    return CannotOpen(Refusal(*fault).SystemError);
  }
  return Opened(inner_.OpenRead(path), path);
}

Result<FileHandle> FaultyFileSystem::Create(const std::string& path) {
  if (const Fault* fault = Count(FileOperation::kCreate, path)) {
    return CannotOpen(Refusal(*fault).SystemError);
  }
  return Opened(inner_.Create(path), path);
}

Result<FileHandle> FaultyFileSystem::CreateNew(const std::string& path) {
  // Shares its counter with Create: after one Create, a fault set for call 2 strikes this one.
  if (const Fault* fault = Count(FileOperation::kCreate, path)) {
    return CannotOpen(Refusal(*fault).SystemError);
  }
  return Opened(inner_.CreateNew(path), path);
}

IoResult FaultyFileSystem::Read(FileHandle file, std::span<std::byte> into) {
  const Fault* fault = Count(FileOperation::kRead, file);
  if (fault == nullptr) return inner_.Read(file, into);
  if (fault->Kind != FaultKind::kShort) return Refusal(*fault);
  // Offers the inner read half the buffer, rounded down: room for 9 bytes becomes 4. The bytes
  // that arrive are real and the outcome is the inner one.
  return inner_.Read(file, into.first(into.size() / 2));
}

IoResult FaultyFileSystem::Write(FileHandle file, std::span<const std::byte> from) {
  const Fault* fault = Count(FileOperation::kWrite, file);
  if (fault == nullptr) return inner_.Write(file, from);
  switch (fault->Kind) {
    case FaultKind::kRefused:
      return Refusal(*fault);
    case FaultKind::kDiskFull:
      // Reported as a short write of zero bytes rather than a refusal, and nothing reaches the
      // inner file.
      return {IoOutcome::kShort, 0, ENOSPC};
    case FaultKind::kShort:
      break;
  }
  // Half of the data really is written, so the file is left partly filled as after a true short
  // write. Only success is relabelled; a failure of the inner write keeps its own outcome.
  IoResult half = inner_.Write(file, from.first(from.size() / 2));
  if (half.Outcome == IoOutcome::kDone) half.Outcome = IoOutcome::kShort;
  return half;
}

IoResult FaultyFileSystem::Seek(FileHandle file, std::int32_t position) {
  if (const Fault* fault = Count(FileOperation::kSeek, file)) return Refusal(*fault);
  return inner_.Seek(file, position);
}

IoResult FaultyFileSystem::Size(FileHandle file, std::int32_t& size) {
  if (const Fault* fault = Count(FileOperation::kSize, file)) return Refusal(*fault);
  return inner_.Size(file, size);
}

IoResult FaultyFileSystem::Truncate(FileHandle file) {
  if (const Fault* fault = Count(FileOperation::kTruncate, file)) return Refusal(*fault);
  return inner_.Truncate(file);
}

IoResult FaultyFileSystem::Close(FileHandle file) {
  const Fault* fault = Count(FileOperation::kClose, file);
  // Must follow Count, which looks up the path for the log.
  paths_.erase(file);
  // Closes the inner file even under a fault, so that a simulated failure does not leak the
  // handle; only the reported result differs.
  IoResult closed = inner_.Close(file);
  return fault != nullptr ? Refusal(*fault) : closed;
}

Status FaultyFileSystem::Remove(const std::string& path) {
  if (const Fault* fault = Count(FileOperation::kRemove, path)) {
    return SystemStatus(StatusCode::kCannotWrite, Refusal(*fault).SystemError);
  }
  return inner_.Remove(path);
}

Status FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  // The log and the count go by the old name; the new one is not recorded.
  if (const Fault* fault = Count(FileOperation::kRename, from)) {
    return SystemStatus(StatusCode::kCannotWrite, Refusal(*fault).SystemError);
  }
  return inner_.Rename(from, to);
}

Status FaultyFileSystem::MakeDirectory(const std::string& path) {
  if (const Fault* fault = Count(FileOperation::kMakeDirectory, path)) {
    return SystemStatus(StatusCode::kCannotWrite, Refusal(*fault).SystemError);
  }
  return inner_.MakeDirectory(path);
}

Status FaultyFileSystem::RemoveDirectory(const std::string& path) {
  if (const Fault* fault = Count(FileOperation::kRemoveDirectory, path)) {
    return SystemStatus(StatusCode::kCannotWrite, Refusal(*fault).SystemError);
  }
  return inner_.RemoveDirectory(path);
}

Result<MappedFile> FaultyFileSystem::Map(const std::string& path) {
  // Mapping has its own counter, so faults planned for opening or reading do not touch it.
  if (const Fault* fault = Count(FileOperation::kMap, path)) {
    return SystemStatus(StatusCode::kCannotOpen, Refusal(*fault).SystemError);
  }
  return inner_.Map(path);
}

}  // namespace kolt
