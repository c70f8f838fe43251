// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#ifndef KOLT_STREAM_NAMED_FILE_STREAM_H_
#define KOLT_STREAM_NAMED_FILE_STREAM_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "report/messages.h"
#include "stream/object_stream.h"

namespace kolt {

// The message that a failure of a stream reports, with the file's name as
// its argument (a read past the end reports none).
MessageKind StreamFailureKind(StreamStatus code, OpenMode mode);

// The stream through which the program reads its source and writes its help
// file. It turns every failure but a read past the end into a fatal message
// that names the file, and deletes a file it created when it is closed after
// a failure of its own. Whether a failure elsewhere costs the file is for
// the stream's owner to say.
class NamedFileStream : public ObjectStream {
 public:
  static constexpr std::size_t kMaxPathName = 79;

  // Opens or creates the file at once. `name` is what messages show (its
  // first 79 bytes); `systemPath` is how the file system reaches the file,
  // the name itself when empty. A failure to open ends the program with
  // "Could not find " or "Could not create " and the name.
  NamedFileStream(Messages& messages, FileSystem& fileSystem, std::string_view name,
                  std::string systemPath, OpenMode mode, std::size_t bufferSize);

  // Writes out, closes, and for a created file after a failure of this
  // stream (Status not ok, or the write out or the close itself failing)
  // deletes the file. A failed deletion ends the program with the system's
  // error code.
  void Close() override;
  void OnError(StreamStatus code, int detail) override;

  const std::string& PathName() const { return pathName_; }

 private:
  void RemoveFile();

  Messages& messages_;
  std::string pathName_;
  std::string systemPath_;
  kolt::OpenMode openMode_;
};

}  // namespace kolt

#endif  // KOLT_STREAM_NAMED_FILE_STREAM_H_
