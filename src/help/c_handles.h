// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_HELP_C_HANDLES_H_
#define KOLT_HELP_C_HANDLES_H_

// The handles behind the C interface, and what every entry point does:
// checks its handle, keeps each thread's last message, and turns whatever
// a call throws into a status.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "helpformat/topic_view.h"
#include "kolt/help.h"
#include "kolt/help_file.h"

namespace kolt::help::c_interface {

// The last message of each thread that made a call fail. A thread's string
// stays where it is until that thread fails again, the thread ends or the
// handle goes: a thread that ends takes its messages out of every handle
// it failed on, so that the table holds running threads only.
class ErrorMessages {
 public:
  ErrorMessages();
  // A handle's messages change on calls that only read it otherwise. Never
  // throws: it runs where an exception has already become a status.
  void Set(std::string message) const;
  const char* Get() const;
  // How many threads have a message here: those running that failed.
  std::size_t ThreadCount() const;

  struct Table {
    std::mutex Lock;
    std::map<std::thread::id, std::string> Messages;
  };

 private:
  std::shared_ptr<Table> table_;
};

enum class HandleKind { kFile, kTopic, kLayout };

// With handle checks, every live handle is known with its kind, so that a
// freed one or one of another kind is refused without being touched.
void RegisterHandle(const void* handle, HandleKind kind);
void UnregisterHandle(const void* handle);
bool IsLiveHandle(const void* handle, HandleKind kind);

kolt_help_status StatusOf(ErrorKind kind);

// Runs body, which returns a status; an exception becomes a status and a
// message in errors.
template <typename Body>
kolt_help_status Guarded(const ErrorMessages& errors, Body&& body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    errors.Set("Out of memory.");
    return KOLT_HELP_OUT_OF_MEMORY;
  } catch (const std::exception& failure) {
    errors.Set(std::string("Could not read the help file: ") + failure.what());
    return KOLT_HELP_CANNOT_READ;
  } catch (...) {
    errors.Set("Could not read the help file.");
    return KOLT_HELP_CANNOT_READ;
  }
}

// A status of failure with its message.
inline kolt_help_status Fail(const ErrorMessages& errors, kolt_help_status status,
                             std::string message) {
  errors.Set(std::move(message));
  return status;
}

// Copies value into a struct that the caller provides, as far as the
// caller's size member reaches, and sets that member to the bytes filled.
// first_size is the struct's size in the interface's first version: it
// stays as it is when members are added.
template <typename Struct>
kolt_help_status FillStruct(const ErrorMessages& errors, Struct* out, Struct value,
                            std::size_t first_size, const char* what) {
  if (out->size < first_size) {
    return Fail(errors, KOLT_HELP_INVALID_ARGUMENT,
                std::string("The size of the ") + what + " is " + std::to_string(out->size) +
                    " bytes, less than its " + std::to_string(first_size) + ".");
  }
  value.size = std::min(out->size, sizeof(Struct));
  std::memcpy(out, &value, value.size);
  return KOLT_HELP_OK;
}

// Fills the topic handle's text and records from its topic.
void MakeTopicRecords(kolt_help_topic& handle);

// The topic as one block (kolt_help_topic_block_header): its size, and the
// block written to out, which holds at least that many bytes.
std::size_t TopicBlockSize(const kolt::TopicView& topic);
void WriteTopicBlock(const kolt::TopicView& topic, unsigned char* out);

inline kolt_help_status NullArgument(const ErrorMessages& errors, const char* name) {
  return Fail(errors, KOLT_HELP_INVALID_ARGUMENT, std::string("No ") + name + " was given.");
}

}  // namespace kolt::help::c_interface

struct kolt_help_file {
  std::mutex Lock;                           // one read at a time: the file has one read position
  std::optional<kolt::help::HelpFile> File;  // none when the open failed
  kolt::TopicRecord Scratch;                 // what a block read without a handle is read into
  kolt::help::c_interface::ErrorMessages Errors;
};

// The topic as the file read it, with context numbers of its own: it stays
// usable after its file is closed.
struct kolt_help_topic {
  kolt::TopicRecord Record;
  std::vector<std::uint16_t> ContextNumbers;
  kolt::TopicView Topic;  // over Record and ContextNumbers
  // The records that kolt_help_topic_read_contents hands out, made with the
  // handle (see MakeTopicRecords).
  std::vector<std::int32_t> ParagraphRecords;
  std::vector<std::int32_t> CrossReferenceRecords;
  kolt::help::c_interface::ErrorMessages Errors;
};

struct kolt_help_layout {
  kolt::help::TopicLayout Layout;
  kolt::help::c_interface::ErrorMessages Errors;
};

#endif  // KOLT_HELP_C_HANDLES_H_
