// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The C interface's help file handles: opening, the index, finding and
// walking topics.

#include <memory>

#include "c_handles.h"

using kolt::help::HelpFile;
using kolt::help::ReadResult;
using kolt::help::Topic;
using namespace kolt::help::c_interface;

namespace {

// Implements the C calls that open a help file from a path or from bytes and read its index and
// topics. A failed open still gives a registered handle that holds the error text, so the caller
// can ask for the reason and has to free it as well. Calls that read from an open file go through
// WithFile, which checks the handle and holds its lock while they run. Topics handed out are
// filled by ReadHandle in handles of their own, and registered only once complete.
kolt_help_status Adopt(std::unique_ptr<kolt_help_file> handle, ReadResult<HelpFile> opened,
                       kolt_help_file** file) {
  kolt_help_status status = KOLT_HELP_OK;
  if (opened) {
    handle->File.emplace(std::move(opened.Value()));
  } else {
    status = StatusOf(opened.Error().Kind);
    handle->Errors.Set(opened.Error().Text);
  }
  // Registered while the unique_ptr still owns the handle: if this runs out of memory, the handle
  // is freed and the caller's pointer stays null.
  RegisterHandle(handle.get(), HandleKind::kFile);
  *file = handle.release();
  return status;
}

// Runs body(HelpFile&, errors) with the file's lock held, once the handle
// has been checked.
template <typename Body>
kolt_help_status WithFile(kolt_help_file* file, Body&& body) {
  if (file == nullptr) return KOLT_HELP_INVALID_ARGUMENT;
  // Comes before the lock, which lies inside the handle and must not be touched once that is
  // freed. For the same reason no message is stored here. Without KOLT_HELP_CHECK_HANDLES the test
  // only rules out null.
  if (!IsLiveHandle(file, HandleKind::kFile)) return KOLT_HELP_INVALID_HANDLE;
  std::lock_guard<std::mutex> hold(file->Lock);
  // The handle of a failed open has no File, so such calls end here and body can rely on an open
  // one.
  if (!file->File) {
    return Fail(file->Errors, KOLT_HELP_FAILED_OPEN, "The help file could not be opened.");
  }
  return Guarded(file->Errors, [&] { return body(*file->File, file->Errors); });
}

// A topic read through read(record) into a handle of its own, not yet
// registered, or the status of the failed read.
template <typename Read>
kolt_help_status ReadHandle(Read&& read, const ErrorMessages& errors,
                            std::unique_ptr<kolt_help_topic>& handle) {
  // The record read into belongs to the new handle, so it lives as long as the topic kept there.
  // After a failed read the caller's unique_ptr frees both.
  handle = std::make_unique<kolt_help_topic>();
  ReadResult<kolt::TopicView> found = read(handle->Record);
  if (!found) return Fail(errors, StatusOf(found.Error().Kind), found.Error().Text);
  handle->Topic = found.Value();
  // The numbers are copied into the handle and the topic is then pointed at the copy. The order
  // matters, as the copy is made through the view that the next step replaces.
  handle->ContextNumbers.assign(handle->Topic.ContextNumbers.begin(),
                                handle->Topic.ContextNumbers.end());
  handle->Topic.ContextNumbers = handle->ContextNumbers;
  MakeTopicRecords(*handle);
  return KOLT_HELP_OK;
}

// Registering comes before release, so that a failure in it still frees the handle.
kolt_help_topic* Register(std::unique_ptr<kolt_help_topic> handle) {
  RegisterHandle(handle.get(), HandleKind::kTopic);
  return handle.release();
}

// Reads a topic into a handle of its own through read(record).
template <typename Read>
kolt_help_status HandOut(Read&& read, const ErrorMessages& errors, kolt_help_topic** topic) {
  std::unique_ptr<kolt_help_topic> handle;
  kolt_help_status status = ReadHandle(read, errors, handle);
  // Written on success only; after a failed read the caller's pointer keeps the null it was given
  // at the start of the call.
  if (status == KOLT_HELP_OK) *topic = Register(std::move(handle));
  return status;
}

// The block of topic into buffer, if it fits, and its size into *size.
void HandOutBlock(const kolt::TopicView& topic, void* buffer, size_t capacity, size_t* size) {
  *size = TopicBlockSize(topic);
  // The size is given even when the block does not fit, and the call still succeeds: a block of
  // 300 bytes with room for 200 sets 300 and leaves the buffer alone. Callers compare the two.
  if (*size <= capacity) WriteTopicBlock(topic, static_cast<unsigned char*>(buffer));
}

}  // namespace

extern "C" {

#define KOLT_HELP_TEXT(x) #x
// The extra step lets the version macros expand before # quotes them, so 1, 2 and 3 give "1.2.3"
// and not the macros' names.
#define KOLT_HELP_VERSION_TEXT(major, minor, patch) \
  KOLT_HELP_TEXT(major) "." KOLT_HELP_TEXT(minor) "." KOLT_HELP_TEXT(patch)

const char* kolt_help_version(void) {
  return KOLT_HELP_VERSION_TEXT(KOLT_HELP_VERSION_MAJOR, KOLT_HELP_VERSION_MINOR,
                                KOLT_HELP_VERSION_PATCH);
}

uint32_t kolt_help_version_number(void) {
  return KOLT_HELP_VERSION_NUMBER;
}

const char* kolt_help_status_text(kolt_help_status status) {
  switch (status) {
    case KOLT_HELP_OK:
      return "success";
    case KOLT_HELP_CANNOT_OPEN:
      return "cannot open the file";
    case KOLT_HELP_CANNOT_READ:
      return "cannot read the file";
    case KOLT_HELP_NOT_HELP_FILE:
      return "not a help file";
    case KOLT_HELP_DAMAGED:
      return "damaged help file";
    case KOLT_HELP_NO_SUCH_TOPIC:
      return "no such topic";
    case KOLT_HELP_INVALID_ARGUMENT:
      return "invalid argument";
    case KOLT_HELP_INVALID_HANDLE:
      return "invalid handle";
    case KOLT_HELP_OUT_OF_MEMORY:
      return "out of memory";
    case KOLT_HELP_FAILED_OPEN:
      return "the help file could not be opened";
  }
  // A C caller can pass a number outside the enumeration, so this is reachable.
  return "unknown status";
}

kolt_help_status kolt_help_open(const char* path, kolt_help_file** file) {
  if (file == nullptr) return KOLT_HELP_INVALID_ARGUMENT;
  *file = nullptr;
  if (path == nullptr) return KOLT_HELP_INVALID_ARGUMENT;
  try {
    auto handle = std::make_unique<kolt_help_file>();
    return Adopt(std::move(handle), HelpFile::Open(path), file);
  } catch (const std::bad_alloc&) {
    return KOLT_HELP_OUT_OF_MEMORY;
  }
}

kolt_help_status kolt_help_open_bytes(const void* bytes, size_t length, kolt_help_file** file) {
  if (file == nullptr) return KOLT_HELP_INVALID_ARGUMENT;
  *file = nullptr;
  // Null is accepted with a length of 0 and read as an empty file image.
  if (bytes == nullptr && length != 0) return KOLT_HELP_INVALID_ARGUMENT;
  try {
    auto handle = std::make_unique<kolt_help_file>();
    const auto* first = static_cast<const unsigned char*>(bytes);
    return Adopt(std::move(handle), HelpFile::FromBytes({first, first == nullptr ? 0 : length}),
                 file);
  } catch (const std::bad_alloc&) {
    return KOLT_HELP_OUT_OF_MEMORY;
  }
}

void kolt_help_file_free(kolt_help_file* file) {
  if (file == nullptr || !IsLiveHandle(file, HandleKind::kFile)) return;
  // Taken off the register before the memory is freed: the other way round, a new handle at the
  // same address could be struck off instead. The file's lock is not taken, so no other call may
  // be using the handle.
  UnregisterHandle(file);
  delete file;
}

const char* kolt_help_file_error(const kolt_help_file* file) {
  if (file == nullptr) return "No help file handle was given.";
  if (!IsLiveHandle(file, HandleKind::kFile)) return "Not a help file handle in use.";
  // The text is the calling thread's own, empty if it has none, and stays valid until that
  // thread's next message on this handle or the handle's end.
  return file->Errors.Get();
}

kolt_help_status kolt_help_file_context_numbers(kolt_help_file* file, const uint16_t** numbers,
                                                size_t* count) {
  return WithFile(file, [&](HelpFile& help, const ErrorMessages& errors) {
    // The pointer given out leads into the help file's own list, so the caller neither frees it
    // nor uses it after freeing the file.
    if (numbers == nullptr) return NullArgument(errors, "place for the numbers");
    if (count == nullptr) return NullArgument(errors, "place for the count");
    *numbers = help.ContextNumbers().data();
    *count = help.ContextNumbers().size();
    return KOLT_HELP_OK;
  });
}

kolt_help_status kolt_help_find_topic(kolt_help_file* file, uint16_t context_number,
                                      kolt_help_topic** topic) {
  // Cleared before any check, so every failure leaves null. A null `topic` is reported further in,
  // where there is a live handle to hold the message.
  if (topic != nullptr) *topic = nullptr;
  return WithFile(file, [&](HelpFile& help, const ErrorMessages& errors) {
    if (topic == nullptr) return NullArgument(errors, "place for the topic");
    return HandOut(
        [&](kolt::TopicRecord& record) { return help.ReadTopic(context_number, record); }, errors,
        topic);
  });
}

kolt_help_status kolt_help_file_topic_range(kolt_help_file* file, int32_t* first, int32_t* end) {
  return WithFile(file, [&](HelpFile& help, const ErrorMessages& errors) {
    if (first == nullptr) return NullArgument(errors, "place for the first position");
    if (end == nullptr) return NullArgument(errors, "place for the end position");
    *first = help.FirstTopicPosition();
    *end = help.EndOfTopics();
    return KOLT_HELP_OK;
  });
}

kolt_help_status kolt_help_topic_at(kolt_help_file* file, int32_t position,
                                    kolt_help_topic** topic) {
  if (topic != nullptr) *topic = nullptr;
  return WithFile(file, [&](HelpFile& help, const ErrorMessages& errors) {
    if (topic == nullptr) return NullArgument(errors, "place for the topic");
    return HandOut([&](kolt::TopicRecord& record) { return help.ReadTopicAt(position, record); },
                   errors, topic);
  });
}

kolt_help_status kolt_help_topic_block_at(kolt_help_file* file, int32_t position, void* buffer,
                                          size_t capacity, size_t* size, kolt_help_topic** topic) {
  if (topic != nullptr) *topic = nullptr;
  return WithFile(file, [&](HelpFile& help, const ErrorMessages& errors) {
    if (size == nullptr) return NullArgument(errors, "place for the size");
    // A null buffer with capacity 0 is allowed and asks for the size.
    if (buffer == nullptr && capacity != 0) return NullArgument(errors, "buffer");
    auto read = [&](kolt::TopicRecord& record) { return help.ReadTopicAt(position, record); };
    if (topic == nullptr) {
      // No handle: the file's own record is read into, under its lock.
      ReadResult<kolt::TopicView> found = read(file->Scratch);
      if (!found) return Fail(errors, StatusOf(found.Error().Kind), found.Error().Text);
      // The block has to be copied out before the lock is let go, as the next such call reads over
      // the shared record.
      HandOutBlock(found.Value(), buffer, capacity, size);
      return KOLT_HELP_OK;
    }
    std::unique_ptr<kolt_help_topic> handle;
    kolt_help_status status = ReadHandle(read, errors, handle);
    if (status != KOLT_HELP_OK) return status;
    // Written before the handle is registered and given out, which leaves handing over ownership
    // as the last step.
    HandOutBlock(handle->Topic, buffer, capacity, size);
    *topic = Register(std::move(handle));
    return KOLT_HELP_OK;
  });
}

}  // extern "C"
