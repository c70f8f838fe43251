// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "support/uncounted_file_system.h"

#include "support/allocation_faults.h"

namespace kolt::testing {

// Forwards each file system call to inner_ while a local AllocationFaults::Uncounted is alive, and
// hands the answer back unchanged. The class keeps no state but the reference to inner_, which
// must therefore outlive it. An override that lacked the local would let the inner file system's
// allocations be counted along with the program's own.
bool UncountedFileSystem::QueryAttributes(const std::string& path) {
  AllocationFaults::Uncounted outside;
  return inner_.QueryAttributes(path);
}

// A path the caller converts to std::string for this call is built before the body starts, so that
// allocation falls outside the local's lifetime and still belongs to the program. The handle
// returned is the inner one, which is why the other methods can pass handles on without
// translating them.
Result<FileHandle> UncountedFileSystem::OpenRead(const std::string& path) {
  AllocationFaults::Uncounted outside;
  return inner_.OpenRead(path);
}

Result<FileHandle> UncountedFileSystem::Create(const std::string& path) {
  AllocationFaults::Uncounted outside;
  return inner_.Create(path);
}

Result<FileHandle> UncountedFileSystem::CreateNew(const std::string& path) {
  AllocationFaults::Uncounted outside;
  return inner_.CreateNew(path);
}

// The caller's span goes down as it is, so the bytes land directly in the caller's buffer and no
// allocation is added here.
IoResult UncountedFileSystem::Read(FileHandle file, std::span<std::byte> into) {
  AllocationFaults::Uncounted outside;
  return inner_.Read(file, into);
}

IoResult UncountedFileSystem::Write(FileHandle file, std::span<const std::byte> from) {
  AllocationFaults::Uncounted outside;
  return inner_.Write(file, from);
}

IoResult UncountedFileSystem::Seek(FileHandle file, std::int32_t position) {
  AllocationFaults::Uncounted outside;
  return inner_.Seek(file, position);
}

// Passed on as one call, not as Seek followed by Write, so the inner file system alone decides
// what happens to the current position.
IoResult UncountedFileSystem::WriteAt(FileHandle file, std::int32_t position,
                                      std::span<const std::byte> from) {
  AllocationFaults::Uncounted outside;
  return inner_.WriteAt(file, position, from);
}

IoResult UncountedFileSystem::ReadAt(FileHandle file, std::int32_t position,
                                     std::span<std::byte> into) {
  AllocationFaults::Uncounted outside;
  return inner_.ReadAt(file, position, into);
}

// The inner call gets the caller's own variable, so what size holds after a failure is also up to
// the inner file system.
IoResult UncountedFileSystem::Size(FileHandle file, std::int32_t& size) {
  AllocationFaults::Uncounted outside;
  return inner_.Size(file, size);
}

bool UncountedFileSystem::IsRegularFile(FileHandle file) {
  AllocationFaults::Uncounted outside;
  return inner_.IsRegularFile(file);
}

IoResult UncountedFileSystem::Truncate(FileHandle file) {
  AllocationFaults::Uncounted outside;
  return inner_.Truncate(file);
}

// No record of open handles is kept here, so closing one twice reaches the inner file system
// twice.
IoResult UncountedFileSystem::Close(FileHandle file) {
  AllocationFaults::Uncounted outside;
  return inner_.Close(file);
}

Status UncountedFileSystem::Remove(const std::string& path) {
  AllocationFaults::Uncounted outside;
  return inner_.Remove(path);
}

Status UncountedFileSystem::Rename(const std::string& from, const std::string& to) {
  AllocationFaults::Uncounted outside;
  return inner_.Rename(from, to);
}

// The returned vector is built before the local is destroyed, so the allocations for the list and
// its strings are made while it is alive. The same holds for the string in ResolvedPath.
std::vector<std::string> UncountedFileSystem::ListDirectory(const std::string& directory) {
  AllocationFaults::Uncounted outside;
  return inner_.ListDirectory(directory);
}

bool UncountedFileSystem::SameFile(const std::string& a, const std::string& b) {
  AllocationFaults::Uncounted outside;
  return inner_.SameFile(a, b);
}

PathKind UncountedFileSystem::KindOf(const std::string& path, bool followLinks) {
  AllocationFaults::Uncounted outside;
  return inner_.KindOf(path, followLinks);
}

Result<std::string> UncountedFileSystem::ResolvedPath(const std::string& path) {
  AllocationFaults::Uncounted outside;
  return inner_.ResolvedPath(path);
}

Status UncountedFileSystem::MakeDirectory(const std::string& path) {
  AllocationFaults::Uncounted outside;
  return inner_.MakeDirectory(path);
}

Status UncountedFileSystem::RemoveDirectory(const std::string& path) {
  AllocationFaults::Uncounted outside;
  return inner_.RemoveDirectory(path);
}

Result<MappedFile> UncountedFileSystem::Map(const std::string& path) {
  AllocationFaults::Uncounted outside;
  return inner_.Map(path);
}

bool UncountedFileSystem::IsTerminal(FileHandle file) {
  AllocationFaults::Uncounted outside;
  return inner_.IsTerminal(file);
}

}  // namespace kolt::testing
