// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The export's round-trip check compiles a source as it is handed over, a
// piece at a time, and compares what kolt writes with the help file where
// each write lands: its verdict is that of comparing the whole files, for
// pieces of any size, bytes that kolt writes twice included.

#include "export/source_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/memory_compile.h"
#include "platform/faulty_file_system.h"
#include "platform/memory_file_system.h"

namespace kolt {
namespace {

// A reference forward to a topic not read yet, which kolt patches once it
// is, one backward and one to a number of its own.
constexpr std::string_view kSource =
    ".topic A\r\nSee {B} and {the end:C}.\r\n\r\n  lines {{ as they are\r\n\r\n"
    ".topic B\r\nBack to {A}.\r\n.topic C=40\r\nx\r\n";

std::string Compiled() {
  Result<CompiledHelp> compiled = CompileInMemory(kSource, "X.HLP");
  EXPECT_TRUE(compiled.Ok());
  return compiled.Value().Bytes;
}

std::span<const unsigned char> Bytes(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::size_t OffsetOf(const std::string& helpFile, std::string_view field) {
  for (std::size_t at = 0; at < helpFile.size(); ++at) {
    if (FieldAt(Bytes(helpFile), at) == field) return at;
  }
  ADD_FAILURE() << "no " << field;
  return 0;
}

std::string Hex(unsigned char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// The verdict with the source handed over `piece` bytes at a time.
Status CheckInPieces(const std::string& helpFile, std::size_t piece) {
  MemoryFileSystem files;
  files.PutView("original", helpFile);
  HelpFileBytes original(files, files.OpenRead("original").Value(), helpFile.size());
  std::size_t given = 0;
  SourcePieces pieces = [&](std::string& into) {
    if (given == kSource.size()) return false;
    std::string_view next = kSource.substr(given, piece);
    into.append(next);
    given += next.size();
    return true;
  };
  return CheckCompiledSource(pieces, original);
}

TEST(SourceCheckTest, PiecesOfAnySizeGiveTheVerdictOfTheWholeFiles) {
  const std::string good = Compiled();
  const std::size_t forward = OffsetOf(good, "topic 1's cross-reference 1's reference value");
  const std::size_t flag = OffsetOf(good, "topic 2's paragraph 1's wrap flag");
  struct Case {
    const char* what;
    std::string helpFile;
    std::string verdict;  // empty: the same bytes
  };
  std::string otherTarget = good;
  otherTarget[forward] = '\x28';
  std::string flagged = good;
  flagged[flag] = '\x02';
  std::string header = good;
  header[4] = '\0';
  const Case cases[] = {
      {"the same bytes", good, ""},
      {"a forward reference's value, which kolt writes twice", otherTarget,
       "kolt writes the byte at offset " + std::to_string(forward) +
           " (topic 1's cross-reference 1's reference value) as " +
           Hex(static_cast<unsigned char>(good[forward])) +
           ", not 28; no source gives this help file"},
      {"a wrap flag", flagged,
       "kolt writes the byte at offset " + std::to_string(flag) +
           " (topic 2's paragraph 1's wrap flag) as 01, not 02; no source gives this help file"},
      {"the header, which kolt writes last", header,
       "kolt writes the byte at offset 4 (the header's size field) as " +
           Hex(static_cast<unsigned char>(good[4])) + ", not 00; no source gives this help file"},
      {"a byte more", good + '\0',
       "the help file goes on after the " + std::to_string(good.size()) +
           " bytes that kolt writes for what it holds, from offset " + std::to_string(good.size()) +
           " (what follows the index record); no source gives this help file"},
      {"a byte less", good.substr(0, good.size() - 1),
       "the help file ends after " + std::to_string(good.size() - 1) +
           " bytes, where kolt writes " + std::to_string(good.size()) +
           " for what it holds; no source gives this help file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Status whole = CheckCompiledSource(kSource, Bytes(c.helpFile));
    EXPECT_EQ(whole.Code, c.verdict.empty() ? StatusCode::kOk : StatusCode::kRejected);
    EXPECT_EQ(whole.Message, c.verdict);
    for (std::size_t piece : {1U, 2U, 7U, 64U, 4096U}) {
      SCOPED_TRACE(piece);
      EXPECT_EQ(CheckInPieces(c.helpFile, piece), whole);
    }
  }
}

TEST(SourceCheckTest, ASourceThatKoltRefusesGivesKoltsMessage) {
  const std::string good = Compiled();
  Status refused = CheckCompiledSource(".topic A,\r\nText.\r\n", Bytes(good));
  EXPECT_EQ(refused.Code, StatusCode::kRejected);
  EXPECT_TRUE(refused.Message.starts_with("kolt refuses the source written: ")) << refused.Message;
}

TEST(SourceCheckTest, AnOriginalThatCannotBeReadIsNoVerdict) {
  const std::string good = Compiled();
  MemoryFileSystem memory;
  memory.PutView("original", good);
  FaultyFileSystem files(memory);
  FileHandle handle = files.OpenRead("original").Value();
  files.Inject({FileOperation::kRead, 1, FaultKind::kRefused, EIO});
  HelpFileBytes original(files, handle, good.size());
  bool given = false;
  SourcePieces pieces = [&](std::string& into) {
    if (given) return false;
    given = true;
    into.append(kSource);
    return true;
  };
  Status failed = CheckCompiledSource(pieces, original);
  EXPECT_EQ(failed.Code, StatusCode::kCannotRead);
  EXPECT_EQ(failed.SystemError, EIO);
}

}  // namespace
}  // namespace kolt
