/*
 * Wraps an inner file system and makes chosen calls fail. Each operation here first goes through
 * Count, which numbers it among the calls of its own kind and looks for a matching fault; without
 * one, the call goes on to inner_ unchanged. With one, most operations answer from Refusal and the
 * inner file system never sees the call. Short reads and writes still move up to half the bytes,
 * and Close still closes.
 */
#include "support/faulty_file_system.h"

namespace kolt::testing {

int FaultyFileSystem::Calls(FileOperation operation) const {
  auto found = calls_.find(operation);
  return found == calls_.end() ? 0 : found->second;
}

// Calls are numbered from 1 for each operation, and a call that fails uses up its number too. The
// first match in faults_ wins. With call 3 and laterCallsToo, calls 1 and 2 pass while 3, 4 and
// all later ones fail.
const Fault* FaultyFileSystem::Count(FileOperation operation) {
  int call = ++calls_[operation];
  for (const Fault& fault : faults_) {
    if (fault.operation != operation) continue;
    if (call == fault.call || (fault.laterCallsToo && call > fault.call)) return &fault;
  }
  return nullptr;
}

IoResult FaultyFileSystem::Refusal(const Fault& fault) {
  return {IoOutcome::kRefused, 0, fault.kind == FaultKind::kDiskFull ? ENOSPC : fault.error};
}

bool FaultyFileSystem::QueryAttributes(const std::string& path) {
  return Count(FileOperation::kQuery) == nullptr && inner_.QueryAttributes(path);
}

FileHandle FaultyFileSystem::OpenRead(const std::string& path, int& error) {
  if (const Fault* fault = Count(FileOperation::kOpen)) {
    error = Refusal(*fault).systemError;
    return kNoFile;
  }
  return inner_.OpenRead(path, error);
}

FileHandle FaultyFileSystem::Create(const std::string& path, int& error) {
  if (const Fault* fault = Count(FileOperation::kCreate)) {
    error = Refusal(*fault).systemError;
    return kNoFile;
  }
  return inner_.Create(path, error);
}

IoResult FaultyFileSystem::Read(FileHandle file, std::span<std::byte> into) {
  const Fault* fault = Count(FileOperation::kRead);
  if (fault == nullptr) return inner_.Read(file, into);
  if (fault->kind != FaultKind::kShort) return Refusal(*fault);
  // Half rounds down: a buffer of 5 bytes becomes 2, one of 1 byte becomes 0.
  return inner_.Read(file, into.first(into.size() / 2));
}

IoResult FaultyFileSystem::Write(FileHandle file, std::span<const std::byte> from) {
  const Fault* fault = Count(FileOperation::kWrite);
  if (fault == nullptr) return inner_.Write(file, from);
  switch (fault->kind) {
    case FaultKind::kRefused:
      return Refusal(*fault);
    case FaultKind::kDiskFull:
      // A full disk shows as a short write of 0 bytes, unlike in the other operations, where
      // Refusal reports it.
      return {IoOutcome::kShort, 0, ENOSPC};
    case FaultKind::kShort:
      break;
  }
  IoResult half = inner_.Write(file, from.first(from.size() / 2));
  // Only a success is relabelled; an error of the inner write itself is passed on.
  if (half.outcome == IoOutcome::kDone) half.outcome = IoOutcome::kShort;
  return half;
}

IoResult FaultyFileSystem::Seek(FileHandle file, std::int32_t position) {
  if (const Fault* fault = Count(FileOperation::kSeek)) return Refusal(*fault);
  return inner_.Seek(file, position);
}

IoResult FaultyFileSystem::Size(FileHandle file, std::int32_t& size) {
  if (const Fault* fault = Count(FileOperation::kSize)) return Refusal(*fault);
  return inner_.Size(file, size);
}

IoResult FaultyFileSystem::Truncate(FileHandle file) {
  if (const Fault* fault = Count(FileOperation::kTruncate)) return Refusal(*fault);
  return inner_.Truncate(file);
}

IoResult FaultyFileSystem::Close(FileHandle file) {
  const Fault* fault = Count(FileOperation::kClose);
  // The inner close runs even when a fault is due, so the handle is not leaked; only the reported
  // result changes.
  IoResult closed = inner_.Close(file);
  return fault != nullptr ? Refusal(*fault) : closed;
}

int FaultyFileSystem::Remove(const std::string& path) {
  if (const Fault* fault = Count(FileOperation::kRemove)) return Refusal(*fault).systemError;
  return inner_.Remove(path);
}

}  // namespace kolt::testing
