// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "stream/named_file_stream.h"

#include "common/short_string.h"

namespace kolt {

NamedFileStream::NamedFileStream(Messages& messages, FileSystem& fileSystem, std::string_view name,
                                 std::string systemPath, kolt::OpenMode mode,
                                 std::size_t bufferSize)
    : ObjectStream(fileSystem),
      messages_(messages),
      pathName_(name.substr(0, kMaxPathName)),
      systemPath_(systemPath.empty() ? std::string(name) : std::move(systemPath)),
      openMode_(mode) {
  // The name and mode are set first, so that a failure to open names the file.
  Initialise(systemPath_, mode, bufferSize);
}

MessageKind StreamFailureKind(StreamStatus code, OpenMode mode) {
  switch (code) {
    case StreamAccessError:
      return MessageKind::kFileAccessError;
    case StreamInitError:
      return mode == ModeCreate ? MessageKind::kCouldNotCreate : MessageKind::kCouldNotFind;
    case StreamWriteError:
      return MessageKind::kDiskFull;
    default:
      return MessageKind::kInternalError;
  }
}

void NamedFileStream::OnError(StreamStatus code, int /*detail*/) {
  if (code == StreamReadError) {
    SetStatus(StreamReadError);
    return;
  }
  messages_.ReportError(StreamFailureKind(code, openMode_), pathName_);
}

void NamedFileStream::Close() {
  if (!IsOpen()) return;
  // Write-outs held from before the close fail as they would have before
  // it: the file stays.
  MakeDeferredWriteOuts();
  try {
    ObjectStream::Close();
  } catch (const FatalExit&) {
    // The last bytes written out may be a header, in part or whole, over a
    // file whose writing or closing failed: such a file must not look
    // finished, so it goes like any created file closed after a failure.
    if (openMode_ == ModeCreate) RemoveFile();
    throw;
  }
  if (openMode_ != ModeCreate) return;
  if (Status() == StreamOk) return;
  RemoveFile();
}

void NamedFileStream::RemoveFile() {
  kolt::Status removed = fileSystem().Remove(systemPath_);
  if (!removed) throw FatalExit{removed.SystemError};
}

}  // namespace kolt
