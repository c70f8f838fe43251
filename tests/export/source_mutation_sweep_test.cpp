// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// kolt-export --to source on help files changed byte by byte: whatever the
// export accepts as a source that gives the same file must give exactly
// that file when kolt compiles it, through kolt's own run; a file that kolt
// cannot have written is refused. In process, so that the sanitizers
// watch every byte of it.

#include <gtest/gtest.h>
#include <kolt/help_file.h>

#include <string>
#include <vector>

#include "compiler/memory_compile.h"
#include "export/source_check.h"
#include "export/source_export.h"
#include "export/topic_catalog.h"
#include "hardening/in_process_run.h"
#include "platform/memory_file_system.h"

namespace kolt {
namespace {

// kolt's run on a source in memory: the help file, or none when it fails.
std::optional<std::string> KoltCompiles(const std::string& source) {
  const RunFiles files{"BACK.TXT", "BACK.TXT", "BACK.HLP", "BACK.HLP"};
  MemoryFileSystem fileSystem;
  fileSystem.Put(files.SourcePath, source);
  if (testing::RunInProcess(files, fileSystem).ExitCode != 0) return std::nullopt;
  return fileSystem.Contents(files.OutputPath);
}

// The export's verdict on the bytes: the source when it claims the way
// back, none when it reports why not.
struct Verdict {
  bool Readable = false;
  std::optional<std::string> Source;
  std::vector<SourceProblem> Problems;
};

Verdict Export(const std::string& bytes) {
  Verdict verdict;
  auto data = std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  help::ReadResult<help::HelpFile> file = help::HelpFile::FromBytes(data);
  if (!file) return verdict;
  help::ReadResult<TopicCatalog> catalog = TopicCatalog::Read(file.Value(), {});
  if (!catalog) return verdict;
  help::ReadResult<std::string> source =
      WriteSource(file.Value(), catalog.Value(), {}, "MUTANT.HLP", verdict.Problems);
  if (!source) return verdict;
  verdict.Readable = true;
  if (verdict.Problems.empty()) {
    if (Status same = CheckCompiledSource(source.Value(), data); !same) {
      verdict.Problems.push_back({std::nullopt, same.Message});
    } else {
      verdict.Source = source.Value();
    }
  }
  return verdict;
}

// ".topic Intro" / "Welcome. See {the details:Details}." / "" /
// ".topic Details" / "Back to {Intro}. Also {Missing}.", then a topic of
// each other kind: unwrapped lines, a nameless topic, a number of its own.
constexpr std::string_view kSource =
    ".topic Intro\r\nWelcome. See {the details:Details}.\r\n\r\n"
    ".topic Details\r\nBack to {Intro}. Also {Missing}.\r\n"
    ".topic Keys = 40, Cut\r\n  F1\t{Help:Intro}\r\n  {:Keys}x\r\n\r\nmore {{ text\r\n"
    "\x1A\r\nno name {Details}\r\n";

TEST(SourceMutationSweepTest, WhatTheExportAcceptsComesBackThroughKolt) {
  auto compiled = CompileInMemory(kSource, "SWEEP.HLP");
  ASSERT_TRUE(compiled);
  const std::string original = compiled.Value().Bytes;
  ASSERT_TRUE(Export(original).Source.has_value()) << "the file itself comes back";
  int accepted = 0;
  int refused = 0;
  for (std::size_t at = 0; at < original.size(); ++at) {
    for (int change : {0x01, 0x02, 0x0D, 0x20, 0x80, 0xFF}) {
      std::string mutant = original;
      mutant[at] = static_cast<char>(change == 0x01 ? mutant[at] ^ 1 : change);
      if (mutant == original) continue;
      Verdict verdict = Export(mutant);
      if (!verdict.Readable) continue;
      if (!verdict.Source) {
        ++refused;
        continue;
      }
      ++accepted;
      std::optional<std::string> again = KoltCompiles(*verdict.Source);
      ASSERT_TRUE(again.has_value()) << "offset " << at << " byte " << change;
      ASSERT_TRUE(*again == mutant)
          << "offset " << at << " byte " << change << ": "
          << FieldAt(
                 std::span(reinterpret_cast<const unsigned char*>(mutant.data()), mutant.size()),
                 at);
    }
  }
  // Both kinds occur, or the sweep proves nothing.
  EXPECT_GT(accepted, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace kolt
