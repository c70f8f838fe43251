// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The help file reader on arbitrary files: whatever the bytes, opening and
// loading end in a value or a clear error, every loaded topic accounts for
// the bytes it came from, and walking the records always moves forward.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "helpformat/help_file_format.h"
#include "helpformat/help_file_reader.h"
#include "platform/memory_file_system.h"

namespace kolt::fuzzing {
namespace {

const std::string kPath = "FUZZ.HLP";

void RequireClearError(const Status& error) {
  Require(!error.Message.empty(), "an error says what is wrong");
  Require(error.Code != StatusCode::kCannotOpen, "a file in memory always opens");
}

// A topic's record length follows from its counts: nothing is read twice or
// skipped.
void RequireTopicFillsItsRecord(const LoadedTopic& loaded, std::int32_t position) {
  std::int64_t length = 2 + 2 + 2;  // type identifier, paragraph count, cross-reference count
  for (TextParagraphView paragraph : loaded.Topic->Paragraphs()) {
    length += kParagraphEntryHeadLength + paragraph.TextLength();
  }
  length += static_cast<std::int64_t>(kCrossRefEntryLength) * loaded.Topic->CrossRefCount();
  Require(loaded.End - position == length, "a topic record is as long as its counts say");
}

void ReadEverything(HelpFileReader& reader) {
  const ContextIndex& index = reader.Index();
  Require(index.EntryCount() <= index.Capacity(), "a loaded index uses only slots it has");
  for (std::uint16_t slot = 0; slot < index.EntryCount(); ++slot) {
    std::int32_t position = index.Positions()[slot];
    auto loaded = reader.LoadTopic(index.ContextNumbers()[slot]);
    if (loaded)
      RequireTopicFillsItsRecord(loaded.Value(), position);
    else
      RequireClearError(loaded.Error());
  }
  for (std::int32_t position = kFirstTopicPosition; position < reader.IndexStart();) {
    auto loaded = reader.LoadTopicAt(position);
    if (!loaded) {
      RequireClearError(loaded.Error());
      break;
    }
    RequireTopicFillsItsRecord(loaded.Value(), position);
    position = loaded.Value().End;
  }
}

void FuzzHelpFile(std::string_view bytes) {
  MemoryFileSystem files;
  files.Put(kPath, bytes);
  {
    auto opened = HelpFileReader::Open(files, kPath);
    if (opened) {
      Require(opened.Value().FileSize() == static_cast<std::int64_t>(bytes.size()),
              "the reader sees the whole file");
      ReadEverything(opened.Value());
    } else {
      RequireClearError(opened.Error());
    }
  }
  Require(files.OpenCount() == 0, "the file is given back");
  Require(files.Contents(kPath) == bytes, "reading never writes");
}

}  // namespace
}  // namespace kolt::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kolt::fuzzing::FuzzHelpFile(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
