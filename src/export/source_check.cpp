// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
#include "export/source_check.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>

#include "common/little_endian.h"
#include "compiler/memory_compile.h"
#include "helpformat/help_file_format.h"
#include "platform/memory_file_system.h"

namespace kolt {
namespace {

std::string Hex(unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// Walks the records of a help file, as far as its bytes hold them, to the
// field that a byte lies in.
class FieldFinder {
 public:
  FieldFinder(HelpFileBytes& bytes, std::size_t offset) : bytes_(bytes), offset_(offset) {}

  std::string Find() {
    if (offset_ < 4) return "the header's magic";
    if (offset_ < 8) return "the header's size field";
    if (offset_ < 12) return "the header's index position";
    if (bytes_.Size() < kHeaderLength) return "past the end of the file";
    std::array<unsigned char, 4> position{};
    if (!bytes_.Read(8, position)) return "the header's index position";
    auto indexStart = static_cast<std::int32_t>(DecodeFixed32(position.data()));
    std::size_t at = kHeaderLength;
    for (std::size_t topic = 1; indexStart > 0 && at < static_cast<std::size_t>(indexStart);
         ++topic) {
      std::string name = "topic " + std::to_string(topic) + "'s ";
      std::optional<std::string> field = InTopic(at, name);
      if (field) return *field;
      if (at == kNoPlace) return "a topic record";
    }
    if (at != static_cast<std::size_t>(indexStart)) return "the topic records";
    return InIndex(at);
  }

 private:
  static constexpr std::size_t kNoPlace = static_cast<std::size_t>(-1);

  std::optional<std::int16_t> Signed16(std::size_t at) const { return bytes_.Signed16(at); }

  // The field of the record at `at`, or none when the byte lies after it;
  // `at` moves to the record's end (kNoPlace where the bytes end first).
  std::optional<std::string> InTopic(std::size_t& at, const std::string& name) const {
    if (offset_ < at + 2) return name + "type identifier";
    at += 2;
    std::optional<std::int16_t> paragraphs = Signed16(at);
    if (offset_ < at + 2 || !paragraphs) return name + "paragraph count";
    at += 2;
    for (std::int16_t p = 1; p <= *paragraphs; ++p) {
      std::string paragraph = name + "paragraph " + std::to_string(p) + "'s ";
      std::optional<std::int16_t> size = Signed16(at);
      if (!size) return paragraph + "size";
      auto length = static_cast<std::uint16_t>(*size);
      if (offset_ < at + 2) return paragraph + "size";
      if (offset_ == at + 2) return paragraph + "wrap flag";
      at += 3;
      if (offset_ < at + length) {
        return paragraph + "text, its byte " + std::to_string(offset_ - at + 1);
      }
      at += length;
    }
    std::optional<std::int16_t> references = Signed16(at);
    if (offset_ < at + 2 || !references) return name + "cross-reference count";
    at += 2;
    std::size_t tableEnd = at + kCrossRefEntryLength * static_cast<std::size_t>(
                                                           std::max<std::int16_t>(*references, 0));
    if (offset_ < tableEnd) {
      std::size_t entry = (offset_ - at) / kCrossRefEntryLength;
      std::size_t within = (offset_ - at) % kCrossRefEntryLength;
      const char* field = within < 2 ? "reference value" : within < 4 ? "offset" : "length";
      return name + "cross-reference " + std::to_string(entry + 1) + "'s " + field;
    }
    at = tableEnd > bytes_.Size() ? kNoPlace : tableEnd;
    return std::nullopt;
  }

  std::string InIndex(std::size_t at) const {
    if (offset_ < at + 2) return "the index's type identifier";
    if (offset_ < at + 4) return "the index's used count";
    std::optional<std::int16_t> capacity = Signed16(at + 4);
    if (offset_ < at + 6 || !capacity) return "the index's capacity";
    std::size_t slots = static_cast<std::uint16_t>(*capacity);
    std::size_t numbers = at + 6;
    std::size_t positions = numbers + 2 * slots;
    if (offset_ < positions) {
      return "the index's context number in slot " + std::to_string((offset_ - numbers) / 2 + 1);
    }
    if (offset_ < positions + 4 * slots) {
      return "the index's position in slot " + std::to_string((offset_ - positions) / 4 + 1);
    }
    return "what follows the index record";
  }

  HelpFileBytes& bytes_;
  std::size_t offset_;
};

constexpr std::size_t kWindowBytes = 64 * 1024;

// The first place from `from` on where the bytes differ; `count` for none.
std::size_t FirstDifference(const unsigned char* a, const unsigned char* b, std::size_t from,
                            std::size_t count) {
  constexpr std::size_t kWord = sizeof(std::uint64_t);
  for (; from + kWord <= count; from += kWord) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + from, kWord);
    std::memcpy(&y, b + from, kWord);
    if (x != y) break;
  }
  while (from < count && a[from] == b[from]) ++from;
  return from;
}
constexpr const char* kSourcePath = "source";
constexpr const char* kCompiledPath = "help";
constexpr FileHandle kSourceHandle = 1;
constexpr FileHandle kCompiledHandle = 2;

// What kolt's loop sees while the export checks a source: a source that
// reads like a pipe, each read taking the next pieces from their maker, and
// a help file that holds no bytes of its own: each write is compared with
// the original where it lands. Where they differ the byte written is kept,
// until a later write there sets it right (a cross-reference's placeholder
// patched with its value), so that at the end what kolt wrote differs from
// the original exactly where bytes are kept, or in its length.
class RoundTripFiles final : public FileSystem {
 public:
  RoundTripFiles(const SourcePieces& source, HelpFileBytes& original)
      : source_(source), original_(original) {}

  bool QueryAttributes(const std::string& path) override {
    return path == kSourcePath || (path == kCompiledPath && created_);
  }
  Result<FileHandle> OpenRead(const std::string& path) override {
    if (path != kSourcePath) return CannotOpen(ENOENT);
    return kSourceHandle;
  }
  Result<FileHandle> Create(const std::string& path) override {
    if (path != kCompiledPath) return CannotOpen(EACCES);
    created_ = true;
    length_ = 0;
    position_ = 0;
    differing_.clear();
    return kCompiledHandle;
  }
  IoResult Read(FileHandle file, std::span<std::byte> into) override {
    if (file == kSourceHandle) return ReadSource(into);
    if (file != kCompiledHandle) return Refused(EBADF);
    // kolt looks for an earlier help file at the start of a new one, which
    // is empty then; bytes it wrote are never read back.
    if (position_ >= length_ || into.empty()) return {IoOutcome::kDone, 0, 0};
    return Refused(EIO);
  }
  IoResult Write(FileHandle file, std::span<const std::byte> from) override {
    IoResult written = WriteAt(file, static_cast<std::int32_t>(position_), from);
    if (written.Outcome == IoOutcome::kDone) position_ += from.size();
    return written;
  }
  IoResult WriteAt(FileHandle file, std::int32_t position,
                   std::span<const std::byte> from) override {
    if (file != kCompiledHandle) return Refused(EBADF);
    auto at = static_cast<std::size_t>(position);
    if (at > length_) {
      // A write past the end leaves zero bytes before it.
      std::vector<std::byte> zeros(std::min(at - length_, kWindowBytes));
      while (length_ < at) {
        std::size_t count = std::min(at - length_, zeros.size());
        Compare(length_, std::span(zeros).first(count));
      }
    }
    Compare(at, from);
    return {IoOutcome::kDone, from.size(), 0};
  }
  IoResult Seek(FileHandle file, std::int32_t position) override {
    if (file != kCompiledHandle) return Refused(ESPIPE);
    position_ = static_cast<std::size_t>(position);
    return {};
  }
  IoResult Size(FileHandle file, std::int32_t& size) override {
    if (file != kCompiledHandle) return Refused(ESPIPE);
    size = static_cast<std::int32_t>(length_);
    return {};
  }
  bool IsRegularFile(FileHandle file) override { return file == kCompiledHandle; }
  IoResult Truncate(FileHandle file) override {
    if (file != kCompiledHandle) return Refused(EINVAL);
    length_ = std::min(length_, position_);
    differing_.erase(differing_.lower_bound(length_), differing_.end());
    return {};
  }
  IoResult Close(FileHandle /*file*/) override { return {}; }
  Status Remove(const std::string& path) override {
    if (path == kCompiledPath) created_ = false;
    return OkStatus();
  }
  std::vector<std::string> ListDirectory(const std::string& /*directory*/) override { return {}; }
  bool SameFile(const std::string& a, const std::string& b) override { return a == b; }

  // The verdict once kolt is done.
  Status Verdict() {
    if (!original_.Error().Ok()) return original_.Error();
    std::size_t size = original_.Size();
    std::size_t again = length_;
    std::size_t at = std::min(size, again);
    if (!differing_.empty()) at = std::min(at, differing_.begin()->first);
    if (at == size && at == again) return OkStatus();
    std::string reason;
    if (at == again) {
      reason = "the help file goes on after the " + std::to_string(again) +
               " bytes that kolt writes for what it holds, from offset " + std::to_string(at) +
               " (" + FieldAt(original_, at) + ")";
    } else if (at == size) {
      reason = "the help file ends after " + std::to_string(at) + " bytes, where kolt writes " +
               std::to_string(again) + " for what it holds";
    } else {
      std::array<unsigned char, 1> was{};
      original_.Read(at, was);
      reason = "kolt writes the byte at offset " + std::to_string(at) + " (" +
               FieldAt(original_, at) + ") as " + Hex(differing_.at(at)) + ", not " + Hex(was[0]);
    }
    if (!original_.Error().Ok()) return original_.Error();
    return Status{StatusCode::kRejected, reason + "; no source gives this help file", 0};
  }

 private:
  static IoResult Refused(int error) { return {IoOutcome::kRefused, 0, error}; }

  IoResult ReadSource(std::span<std::byte> into) {
    while (taken_ == piece_.size() && !ended_) {
      piece_.clear();
      taken_ = 0;
      ended_ = !source_(piece_);
    }
    std::size_t count = std::min(into.size(), piece_.size() - taken_);
    std::memcpy(into.data(), piece_.data() + taken_, count);
    taken_ += count;
    return {IoOutcome::kDone, count, 0};
  }

  // Bytes written at `at`: kept where they differ from the original, and
  // forgotten where they are the original's again.
  void Compare(std::size_t at, std::span<const std::byte> bytes) {
    length_ = std::max(length_, at + bytes.size());
    std::size_t size = original_.Size();
    while (!bytes.empty() && at < size) {
      std::span<const unsigned char> was = original_.View(at, std::min(bytes.size(), size - at));
      if (was.empty()) return;
      std::size_t count = was.size();
      const auto* written = reinterpret_cast<const unsigned char*>(bytes.data());
      differing_.erase(differing_.lower_bound(at), differing_.lower_bound(at + count));
      // The usual case: the bytes are the original's but for a few
      // placeholders, found a word at a time.
      for (std::size_t i = FirstDifference(written, was.data(), 0, count); i < count;
           i = FirstDifference(written, was.data(), i + 1, count)) {
        differing_.emplace_hint(differing_.end(), at + i, written[i]);
      }
      at += count;
      bytes = bytes.subspan(count);
    }
  }

  const SourcePieces& source_;
  HelpFileBytes& original_;
  std::string piece_;
  std::size_t taken_ = 0;
  bool ended_ = false;
  bool created_ = false;
  std::size_t length_ = 0;
  std::size_t position_ = 0;
  std::map<std::size_t, unsigned char> differing_;  // offset: the byte kolt wrote there
};

}  // namespace

HelpFileBytes::HelpFileBytes(FileSystem& files, FileHandle handle, std::size_t size)
    : files_(files), handle_(handle), size_(size), window_(kWindowBytes) {}

// A small read fills a small window: the fix-ups that kolt makes all over
// the file cost a page each, not a window.
bool HelpFileBytes::Fill(std::size_t at, std::size_t wanted) {
  constexpr std::size_t kLeastFill = 4096;
  std::size_t length = std::min({kWindowBytes, size_ - at, std::max(wanted, kLeastFill)});
  std::size_t filled = 0;
  while (filled < length) {
    auto into = std::as_writable_bytes(std::span(window_).subspan(filled, length - filled));
    IoResult read = files_.ReadAt(handle_, static_cast<std::int32_t>(at + filled), into);
    if (read.Outcome != IoOutcome::kDone || read.Count == 0) {
      error_ =
          SystemStatus(StatusCode::kCannotRead, read.SystemError != 0 ? read.SystemError : EIO);
      windowLength_ = 0;
      return false;
    }
    filled += read.Count;
  }
  windowStart_ = at;
  windowLength_ = filled;
  return true;
}

std::span<const unsigned char> HelpFileBytes::View(std::size_t at, std::size_t count) {
  if (!error_.Ok()) return {};
  if (at < windowStart_ || at >= windowStart_ + windowLength_) {
    if (!Fill(at, count)) return {};
  }
  std::size_t held = std::min(count, windowStart_ + windowLength_ - at);
  return std::span(window_).subspan(at - windowStart_, held);
}

bool HelpFileBytes::Read(std::size_t at, std::span<unsigned char> into) {
  while (!into.empty()) {
    std::span<const unsigned char> held = View(at, into.size());
    if (held.empty()) return false;
    std::memcpy(into.data(), held.data(), held.size());
    into = into.subspan(held.size());
    at += held.size();
  }
  return true;
}

std::optional<std::int16_t> HelpFileBytes::Signed16(std::size_t at) {
  std::array<unsigned char, 2> field{};
  if (at + 2 > size_ || !Read(at, field)) return std::nullopt;
  return static_cast<std::int16_t>(DecodeFixed16(field.data()));
}

std::string FieldAt(HelpFileBytes& helpFile, std::size_t offset) {
  return FieldFinder(helpFile, offset).Find();
}

std::string FieldAt(std::span<const unsigned char> helpFile, std::size_t offset) {
  MemoryFileSystem files;
  files.PutView("help", helpFile);
  HelpFileBytes bytes(files, files.OpenRead("help").Value(), helpFile.size());
  return FieldAt(bytes, offset);
}

Status CheckCompiledSource(const SourcePieces& source, HelpFileBytes& original) {
  RoundTripFiles files(source, original);
  Result<std::string> compiled = CompileFile(files, kSourcePath, kCompiledPath, "SOURCE.HLP");
  if (!compiled) {
    return Status{StatusCode::kRejected,
                  "kolt refuses the source written: " + compiled.Error().Message, 0};
  }
  return files.Verdict();
}

Status CheckCompiledSource(std::string_view source, std::span<const unsigned char> helpFile) {
  MemoryFileSystem files;
  files.PutView("help", helpFile);
  HelpFileBytes original(files, files.OpenRead("help").Value(), helpFile.size());
  bool given = false;
  SourcePieces pieces = [&](std::string& into) {
    if (given) return false;
    given = true;
    into.append(source);
    return true;
  };
  return CheckCompiledSource(pieces, original);
}

}  // namespace kolt
