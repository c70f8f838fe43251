// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "platform/memory_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace kolt {
namespace {

// Keeps a whole file system in memory. Entries are keyed by a normalized path without a leading
// slash, the root being the empty key, and a folder is an entry without data. Path operations
// first turn the path into a key with Resolve and then look it up, while handle operations find an
// open file with its own position. Entries and open files share the data, so a removed or replaced
// file stays usable through handles already open. Files are limited to 2^31 - 1 bytes, the largest
// 32-bit position.
constexpr std::size_t kLargestFile = std::numeric_limits<std::int32_t>::max();

IoResult Refused(int error) {
  return {IoOutcome::kRefused, 0, error};
}

// Empty parts are dropped, so "/a//b/" and "a/b" give the same two parts. A closing slash is lost
// here, which is why Resolve looks for it in the path itself.
std::vector<std::string_view> Parts(std::string_view path) {
  std::vector<std::string_view> parts;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) parts.push_back(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// The root's key is empty, so a name right below it gets no slash in front; keys would otherwise
// not match.
std::string Below(const std::string& folder, std::string_view name) {
  return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

// The slash after the folder's name is checked so that "lib2/x" is not taken to lie below "lib". A
// folder is not below itself.
bool IsBelow(const std::string& key, const std::string& folder) {
  return folder.empty()
             ? !key.empty()
             : key.size() > folder.size() && key.starts_with(folder) && key[folder.size()] == '/';
}

Status Failed(int error) {
  return SystemStatus(StatusCode::kCannotWrite, error);
}

}  // namespace

// The last part need not exist: a returned key only says that the way to it is sound, and callers
// look it up themselves. "a/b/../c" gives "a/c", provided that "a" and "a/b" are folders. Failures
// carry the caller's code with ENOENT or ENOTDIR.
Result<std::string> MemoryFileSystem::Resolve(const std::string& path, StatusCode code) const {
  if (path.empty()) return SystemStatus(code, ENOENT);
  std::string key;
  std::vector<std::string_view> parts = Parts(path);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Every part but the last must be a folder that exists, and so must
    // what "." and ".." stand in.
    const PathEntry* here = Lookup(key);
    // The key holds the parts before this one. For "a.txt/b" the second round finds the file
    // "a.txt" and ends with ENOTDIR.
    if (here == nullptr) return SystemStatus(code, ENOENT);
    if (!here->IsFolder()) return SystemStatus(code, ENOTDIR);
    if (parts[i] == ".") continue;
    if (parts[i] == "..") {
      key = FolderOf(key);
      continue;
    }
    key = Below(key, parts[i]);
  }
  // A path that ends in "/" names a folder.
  const PathEntry* last = Lookup(key);
  // A missing name passes even with a closing slash, so MakeDirectory accepts "new/".
  if (path.back() == '/' && last != nullptr && !last->IsFolder()) {
    return SystemStatus(code, ENOTDIR);
  }
  return key;
}

// The root has no entry in the map, so a constant folder stands for it. Other results point into
// entries_ and must not be used once that entry is erased.
const MemoryFileSystem::PathEntry* MemoryFileSystem::Lookup(const std::string& key) const {
  static const PathEntry kRoot{};
  if (key.empty()) return &kRoot;
  auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

// "a/b" gives "a", and "a" gives the root. The root gives itself, so ".." cannot climb above it.
std::string MemoryFileSystem::FolderOf(const std::string& key) {
  std::size_t slash = key.rfind('/');
  return slash == std::string::npos ? std::string() : key.substr(0, slash);
}

bool MemoryFileSystem::HasEntriesBelow(const std::string& key) const {
  auto next = key.empty() ? entries_.begin() : entries_.upper_bound(key);
  return next != entries_.end() && IsBelow(next->first, key);
}

// Makes every missing folder on the way, where MakeDirectory makes just one. Writing over an
// existing folder loses nothing, as what lies in it has entries of its own.
void MemoryFileSystem::PutFolder(const std::string& path) {
  std::string key;
  for (std::string_view part : Parts(path)) {
    if (part == ".") continue;
    if (part == "..") {
      key = FolderOf(key);
      continue;
    }
    key = Below(key, part);
    entries_[key] = PathEntry{};
  }
}

// The folders are made first because Resolve refuses a path whose folders are missing. A path that
// still does not resolve, such as an empty one, stores nothing and reports nothing.
void MemoryFileSystem::PutEntry(const std::string& path, std::shared_ptr<FileData> data) {
  std::string folder = FolderOf(path);
  if (!folder.empty()) PutFolder(folder);
  if (Result<std::string> key = Resolve(path, StatusCode::kCannotWrite))
    entries_[key.Value()] = PathEntry{std::move(data)};
}

void MemoryFileSystem::Put(const std::string& path, std::string_view bytes) {
  auto data = std::make_shared<FileData>();
  data->Owned = std::string(bytes);
  PutEntry(path, std::move(data));
}

// The bytes are not copied, so the caller must keep them alive while the entry, a handle or a
// mapping can still read them. Marking them read-only makes Create refuse the file with EACCES.
void MemoryFileSystem::PutView(const std::string& path, std::string_view bytes) {
  auto data = std::make_shared<FileData>();
  data->View = bytes;
  data->ReadOnly = true;
  PutEntry(path, std::move(data));
}

void MemoryFileSystem::PutView(const std::string& path, std::span<const unsigned char> bytes) {
  PutView(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void MemoryFileSystem::PutPipe(const std::string& path, std::string_view bytes, std::size_t chunk) {
  auto data = std::make_shared<FileData>();
  data->Owned = std::string(bytes);
  // A chunk of 0 marks a regular file, so a pipe gets at least 1.
  data->PipeChunk = std::max<std::size_t>(chunk, 1);
  PutEntry(path, std::move(data));
}

// The copy holds all the bytes, wherever open handles stand. A folder or a missing file gives no
// value.
std::optional<std::string> MemoryFileSystem::Contents(const std::string& path) const {
  Result<std::string> key = Resolve(path, StatusCode::kCannotRead);
  const PathEntry* entry = key ? Lookup(key.Value()) : nullptr;
  if (entry == nullptr || entry->IsFolder()) return std::nullopt;
  return std::string(entry->Data->Bytes());
}

std::optional<std::string> MemoryFileSystem::Take(const std::string& path) {
  Result<std::string> key = Resolve(path, StatusCode::kCannotRead);
  auto found = key ? entries_.find(key.Value()) : entries_.end();
  if (found == entries_.end() || found->second.IsFolder()) return std::nullopt;
  // Moving the pointer out first leaves this as the only owner unless a handle is open, so a use
  // count of 1 below means that the string can be moved instead of copied.
  std::shared_ptr<FileData> data = std::move(found->second.Data);
  entries_.erase(found);
  // A handle still open reads on from the bytes it has, so the caller gets
  // a copy; so it does of a view whose bytes are kept elsewhere.
  if (data->ReadOnly || data.use_count() > 1) return std::string(data->Bytes());
  return std::move(data->Owned);
}

// Handles count up and are not handed out again after a close, so a stale one is refused with
// EBADF instead of reaching another file. Each opening has its own position over shared data.
FileHandle MemoryFileSystem::Adopt(std::shared_ptr<FileData> data, bool writable) {
  FileHandle handle = nextHandle_++;
  open_[handle] = OpenFile{std::move(data), 0, writable};
  return handle;
}

MemoryFileSystem::OpenFile* MemoryFileSystem::Find(FileHandle file) {
  auto found = open_.find(file);
  return found == open_.end() ? nullptr : &found->second;
}

bool MemoryFileSystem::QueryAttributes(const std::string& path) {
  return KindOf(path, true) != PathKind::kNothing;
}

Result<FileHandle> MemoryFileSystem::OpenRead(const std::string& path) {
  Result<std::string> key = Resolve(path, StatusCode::kCannotOpen);
  if (!key) return key.Error();
  const PathEntry* entry = Lookup(key.Value());
  if (entry == nullptr || entry->IsFolder()) return CannotOpen(entry == nullptr ? ENOENT : EISDIR);
  return Adopt(entry->Data, false);
}

Result<FileHandle> MemoryFileSystem::Create(const std::string& path) {
  Result<std::string> resolved = Resolve(path, StatusCode::kCannotOpen);
  if (!resolved) return resolved.Error();
  const std::string& key = resolved.Value();
  if (Lookup(FolderOf(key)) == nullptr) return CannotOpen(ENOENT);
  auto found = entries_.find(key);
  // The root is tested by its key, since it has no entry that find could return.
  if (key.empty() || (found != entries_.end() && found->second.IsFolder())) {
    return CannotOpen(EISDIR);
  }
  if (found == entries_.end()) {
    found = entries_.emplace(key, PathEntry{std::make_shared<FileData>()}).first;
  }
  FileData& data = *found->second.Data;
  // This must come before a writable handle is given out: Write changes the owned string, not the
  // bytes of a view.
  if (data.ReadOnly) return CannotOpen(EACCES);
  // Like the real one, a pipe is written, not emptied.
  if (data.PipeChunk == 0) data.Owned.clear();
  // An existing file keeps its data object and is emptied in place, so handles already open on it
  // see the new contents.
  return Adopt(found->second.Data, true);
}

Result<FileHandle> MemoryFileSystem::CreateNew(const std::string& path) {
  Result<std::string> key = Resolve(path, StatusCode::kCannotOpen);
  if (!key) return key.Error();
  // The root counts as taken. EEXIST is also what makes CreateTemporaryFile try another name.
  if (key.Value().empty() || Lookup(key.Value()) != nullptr) return CannotOpen(EEXIST);
  return Create(path);
}

IoResult MemoryFileSystem::Read(FileHandle file, std::span<std::byte> into) {
  OpenFile* open = Find(file);
  if (open == nullptr) return Refused(EBADF);
  std::string_view bytes = open->Data->Bytes();
  // The position can lie beyond the end after a seek or a truncation. Testing it first keeps the
  // subtraction from wrapping, and such a read returns 0 bytes as kDone.
  std::size_t count =
      open->Position < bytes.size() ? std::min(into.size(), bytes.size() - open->Position) : 0;
  // A pipe of 10 bytes with a chunk of 4 answers large reads with 4, 4, 2 and then 0 bytes.
  if (open->Data->PipeChunk != 0) count = std::min(count, open->Data->PipeChunk);
  if (count > 0) std::memcpy(into.data(), bytes.data() + open->Position, count);
  open->Position += count;
  return {IoOutcome::kDone, count, 0};
}

IoResult MemoryFileSystem::Write(FileHandle file, std::span<const std::byte> from) {
  OpenFile* open = Find(file);
  if (open == nullptr || !open->Writable) return Refused(EBADF);
  // Writes to a pipe are appended, wherever this handle has read to.
  if (open->Data->PipeChunk != 0) open->Position = open->Data->Owned.size();
  // Comparing with the room that is left avoids overflow in a sum. A write that does not fit puts
  // nothing, not even the part that would.
  if (open->Position > kLargestFile || from.size() > kLargestFile - open->Position) {
    return {IoOutcome::kShort, 0, EFBIG};
  }
  std::string& bytes = open->Data->Owned;
  std::size_t end = open->Position + from.size();
  // A gap left by a seek is filled with zeros: 2 bytes written at 10 into a file of 3 make it 12
  // long, with zeros from 3 to 9.
  if (bytes.size() < end) bytes.resize(end, '\0');
  if (!from.empty()) std::memcpy(bytes.data() + open->Position, from.data(), from.size());
  open->Position = end;
  return {IoOutcome::kDone, from.size(), 0};
}

IoResult MemoryFileSystem::Seek(FileHandle file, std::int32_t position) {
  OpenFile* open = Find(file);
  if (open == nullptr) return Refused(EBADF);
  if (open->Data->PipeChunk != 0) return Refused(ESPIPE);
  if (position < 0) return Refused(EINVAL);
  // A position beyond the end is accepted and does not change the length until something is
  // written or the file is truncated there.
  open->Position = static_cast<std::size_t>(position);
  return {};
}

IoResult MemoryFileSystem::Size(FileHandle file, std::int32_t& size) {
  OpenFile* open = Find(file);
  if (open == nullptr) return Refused(EBADF);
  // A pipe reports length 0 whatever it holds. On a refusal the caller's size is left untouched.
  std::size_t length = open->Data->PipeChunk != 0 ? 0 : open->Data->Bytes().size();
  if (length > kLargestFile) return Refused(EOVERFLOW);
  size = static_cast<std::int32_t>(length);
  return {};
}

bool MemoryFileSystem::IsRegularFile(FileHandle file) {
  OpenFile* open = Find(file);
  return open != nullptr && open->Data->PipeChunk == 0;
}

IoResult MemoryFileSystem::Truncate(FileHandle file) {
  OpenFile* open = Find(file);
  if (open == nullptr || !open->Writable) return Refused(EBADF);
  if (open->Data->PipeChunk != 0) return Refused(EINVAL);
  std::string& bytes = open->Data->Owned;
  // This also lengthens the file with zeros when the position is beyond its end. Other handles
  // keep their positions.
  bytes.resize(open->Position, '\0');
  return {};
}

IoResult MemoryFileSystem::Close(FileHandle file) {
  // Dropping the open file gives up its share of the data, which frees the bytes of a removed file
  // with its last handle. A second close gets EBADF.
  return open_.erase(file) == 1 ? IoResult{} : Refused(EBADF);
}

Status MemoryFileSystem::Remove(const std::string& path) {
  Result<std::string> key = Resolve(path, StatusCode::kCannotWrite);
  if (!key) return key.Error();
  const PathEntry* entry = Lookup(key.Value());
  if (entry == nullptr) return Failed(ENOENT);
  if (entry->IsFolder()) return Failed(EISDIR);
  // Only the name goes; open handles hold the data themselves.
  entries_.erase(key.Value());
  return OkStatus();
}

Status MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  Result<std::string> resolvedSource = Resolve(from, StatusCode::kCannotWrite);
  if (!resolvedSource) return resolvedSource.Error();
  Result<std::string> resolvedTarget = Resolve(to, StatusCode::kCannotWrite);
  if (!resolvedTarget) return resolvedTarget.Error();
  const std::string& source = resolvedSource.Value();
  const std::string& target = resolvedTarget.Value();
  // All the refusals come before the first change, so a failed rename leaves the entries as they
  // were.
  const PathEntry* moved = Lookup(source);
  if (moved == nullptr) return Failed(ENOENT);
  if (Lookup(FolderOf(target)) == nullptr) return Failed(ENOENT);
  if (source.empty() || target.empty()) return Failed(EBUSY);
  // Renaming something to itself succeeds without touching it, even when the two paths are spelled
  // differently.
  if (source == target) return OkStatus();
  const PathEntry* replaced = Lookup(target);
  if (moved->IsFolder()) {
    // Moving "a" to "a/b" would put the folder inside itself.
    if (IsBelow(target, source)) return Failed(EINVAL);
    if (replaced != nullptr && !replaced->IsFolder()) return Failed(ENOTDIR);
    if (replaced != nullptr && HasEntriesBelow(target)) return Failed(ENOTEMPTY);
  } else if (replaced != nullptr && replaced->IsFolder()) {
    return Failed(EISDIR);
  }
  // Everything below a folder moves with it.
  std::vector<std::pair<std::string, PathEntry>> moving;
  for (auto it = entries_.find(source);
       it != entries_.end() && (it->first == source || IsBelow(it->first, source));) {
    moving.emplace_back(target + it->first.substr(source.size()), std::move(it->second));
    it = entries_.erase(it);
  }
  // Assigning replaces a file that had the target name, while handles open on it keep its old
  // data.
  for (auto& [key, entry] : moving) entries_[key] = std::move(entry);
  return OkStatus();
}

std::vector<std::string> MemoryFileSystem::ListDirectory(const std::string& directory) {
  std::vector<std::string> names;
  // Resolve refuses an empty path, so the current folder is passed as ".", which resolves to the
  // root.
  Result<std::string> resolved =
      Resolve(directory.empty() ? "." : directory, StatusCode::kCannotRead);
  const PathEntry* folder = resolved ? Lookup(resolved.Value()) : nullptr;
  if (folder == nullptr || !folder->IsFolder()) return names;
  const std::string& key = resolved.Value();
  auto it = key.empty() ? entries_.begin() : entries_.upper_bound(key);
  for (; it != entries_.end() && IsBelow(it->first, key); ++it) {
    std::string_view rest = std::string_view(it->first).substr(key.empty() ? 0 : key.size() + 1);
    if (rest.find('/') == std::string_view::npos) names.emplace_back(rest);
  }
  return names;
}

bool MemoryFileSystem::SameFile(const std::string& a, const std::string& b) {
  Result<std::string> first = Resolve(a, StatusCode::kCannotRead);
  Result<std::string> second = Resolve(b, StatusCode::kCannotRead);
  if (!first || !second) return false;
  const PathEntry* one = Lookup(first.Value());
  const PathEntry* other = Lookup(second.Value());
  if (one == nullptr || other == nullptr) return false;
  // Folders have no data to tell them apart, so their keys are compared. Files are the same when
  // they share one data object, not when their bytes are equal.
  return one->IsFolder() ? first == second : one->Data == other->Data;
}

// There are no links here, so whether to follow them makes no difference. A pipe is kOther.
PathKind MemoryFileSystem::KindOf(const std::string& path, bool) {
  Result<std::string> key = Resolve(path, StatusCode::kCannotRead);
  const PathEntry* entry = key ? Lookup(key.Value()) : nullptr;
  if (entry == nullptr) return PathKind::kNothing;
  if (entry->IsFolder()) return PathKind::kDirectory;
  return entry->Data->PipeChunk != 0 ? PathKind::kOther : PathKind::kFile;
}

Result<std::string> MemoryFileSystem::ResolvedPath(const std::string& path) {
  Result<std::string> key = Resolve(path, StatusCode::kCannotOpen);
  if (!key) return key.Error();
  if (Lookup(key.Value()) == nullptr) return CannotOpen(ENOENT);
  // Keys have no leading slash, so it is added here; the root comes out as "/".
  return "/" + key.Value();
}

Status MemoryFileSystem::MakeDirectory(const std::string& path) {
  Result<std::string> key = Resolve(path, StatusCode::kCannotWrite);
  if (!key) return key.Error();
  // CreateTemporaryDirectory relies on EEXIST to know that it should draw another name.
  if (key.Value().empty() || Lookup(key.Value()) != nullptr) return Failed(EEXIST);
  if (Lookup(FolderOf(key.Value())) == nullptr) return Failed(ENOENT);
  entries_[key.Value()] = PathEntry{};
  return OkStatus();
}

Status MemoryFileSystem::RemoveDirectory(const std::string& path) {
  Result<std::string> key = Resolve(path, StatusCode::kCannotWrite);
  if (!key) return key.Error();
  const PathEntry* entry = Lookup(key.Value());
  if (entry == nullptr) return Failed(ENOENT);
  if (!entry->IsFolder()) return Failed(ENOTDIR);
  // Lookup reports the root as a folder, so it passes the checks above and needs its own refusal.
  if (key.Value().empty()) return Failed(EBUSY);
  if (HasEntriesBelow(key.Value())) return Failed(ENOTEMPTY);
  entries_.erase(key.Value());
  return OkStatus();
}

Result<MappedFile> MemoryFileSystem::Map(const std::string& path) {
  Result<std::string> key = Resolve(path, StatusCode::kCannotOpen);
  if (!key) return key.Error();
  const PathEntry* entry = Lookup(key.Value());
  if (entry == nullptr) return CannotOpen(ENOENT);
  if (entry->IsFolder()) return CannotOpen(EISDIR);
  std::shared_ptr<const FileData> data = entry->Data;
  if (!data->ReadOnly) {
    // Bytes that may still be written are copied, as a private mapping
    // keeps what the file held.
    auto copy = std::make_shared<FileData>();
    copy->Owned = data->Owned;
    // The view must point into the copy's own string, and only after that string has been filled.
    copy->View = copy->Owned;
    copy->ReadOnly = true;
    data = std::move(copy);
  }
  std::string_view bytes = data->Bytes();
  // The mapping holds the data object, so it outlives the removal or replacement of the entry.
  // Data of a read-only view is shared without a copy.
  return MappedFile({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                    std::move(data));
}

}  // namespace kolt
