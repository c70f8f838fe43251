// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Thousands of damaged help files through the dump tool in every mode and
// through the viewer's loading, in the process so that the sanitizer build
// runs the same sweep: nothing may crash, every mode must reach the one
// verdict, and the viewer must take exactly the files the dump calls sound.
// The files are made on a disk in memory.
//
// KOLT_SWEEP_FILES sets how many files (1500 by default, which keeps the
// suite fast); the larger run is, in one line,
//   KOLT_SWEEP_FILES=100000 build/asan/tests/kolt_tests
//     --gtest_filter='MutatedHelpFileSweepTest.*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "dump/dump_command.h"
#include "platform/memory_file_system.h"
#include "support/temp_dir.h"
#include "viewer/help_document.h"
#include "viewer/index_list.h"
#include "viewer/text_search.h"

namespace kolt {
namespace {

using testing::ReadFileBytes;

int SweepSize() {
  const char* set = std::getenv("KOLT_SWEEP_FILES");
  return set != nullptr ? std::atoi(set) : 1500;
}

// One to four changes of the kinds damage takes: a byte, a 32-bit field
// set to an edge value, a cut, a stretch copied over another.
std::string Mutate(std::string bytes, std::mt19937& random) {
  auto pick = [&](std::size_t size) {
    return static_cast<std::size_t>(random() % std::max<std::size_t>(size, 1));
  };
  int changes = 1 + static_cast<int>(random() % 4);
  for (int i = 0; i < changes && !bytes.empty(); ++i) {
    switch (random() % 4) {
      case 0:
        bytes[pick(bytes.size())] = static_cast<char>(random());
        break;
      case 1: {
        const std::uint32_t edges[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFF, 12};
        std::uint32_t value = edges[pick(std::size(edges))];
        std::size_t at = pick(bytes.size());
        for (int b = 0; b < 4 && at + static_cast<std::size_t>(b) < bytes.size(); ++b) {
          bytes[at + static_cast<std::size_t>(b)] = static_cast<char>(value >> (8 * b));
        }
        break;
      }
      case 2:
        bytes.resize(pick(bytes.size()));
        break;
      default: {
        std::size_t from = pick(bytes.size());
        std::size_t to = pick(bytes.size());
        std::size_t length = std::min({pick(32) + 1, bytes.size() - from, bytes.size() - to});
        bytes.replace(to, length, bytes.substr(from, length));
        break;
      }
    }
  }
  return bytes;
}

struct DumpRun {
  int ExitCode = 0;
  std::string Output;
  std::string Errors;
};

DumpRun Dump(FileSystem& disk, std::vector<std::string_view> arguments) {
  CapturingConsole output;
  CapturingConsole errors;
  Diagnostics diagnostics(kDumpTool.Name, errors);
  ToolContext context{kDumpTool, output, diagnostics, disk};
  int exitCode = RunTool(arguments, context, RunDumpCommand);
  return {exitCode, output.text(), errors.text()};
}

// Everything the viewer does with a document without a screen.
void UseDocument(const HelpDocument& document) {
  for (std::size_t topic = 0; topic < document.Topics().size(); ++topic) {
    // A record that does not read shows empty, at no position.
    EXPECT_EQ(document.Record(topic).Position, document.Topics()[topic].Position);
  }
  IndexList index(document);
  EXPECT_EQ(index.Rows().size(), document.Index().size());
  FindMatches(document, "e");
}

TEST(MutatedHelpFileSweepTest, EveryModeAndTheViewerAgreeAndNothingFails) {
  const std::string seeds[] = {
      ReadFileBytes(std::string(KOLT_TEST_DATA) + "/tools/good.hlp"),
      ReadFileBytes(std::string(KOLT_TEST_DATA) + "/tools/showcase.hlp"),
  };
  std::mt19937 random(20261223);
  MemoryFileSystem disk;
  const std::string path = "/sweep/mutated.hlp";
  int files = SweepSize();
  int verdicts[3] = {0, 0, 0};
  for (int file = 0; file < files; ++file) {
    std::string bytes = Mutate(seeds[static_cast<std::size_t>(file) % std::size(seeds)], random);
    disk.Put(path, bytes);
    SCOPED_TRACE("file " + std::to_string(file) + ":\n" + testing::HexDump(bytes));
    DumpRun text = Dump(disk, {path});
    DumpRun json = Dump(disk, {"--json", path});
    DumpRun check = Dump(disk, {"--check", path});
    ASSERT_GE(text.ExitCode, 0);
    ASSERT_LE(text.ExitCode, 2);
    ++verdicts[text.ExitCode];
    EXPECT_EQ(json.ExitCode, text.ExitCode);
    // --check also counts references to the placeholder.
    EXPECT_EQ(check.ExitCode == 2, text.ExitCode == 2);
    EXPECT_GE(check.ExitCode, text.ExitCode);
    for (const DumpRun* run : {&text, &json, &check}) {
      if (run->ExitCode == 2) {
        EXPECT_TRUE(run->Errors.starts_with("kolt-dump: ") && run->Errors.ends_with("\n"))
            << run->Errors;
      } else {
        EXPECT_EQ(run->Errors, "");
      }
    }
    EXPECT_TRUE(json.Output.starts_with("{\n") && json.Output.ends_with("}\n"));

    Result<HelpDocument> document = HelpDocument::Load(disk, path);
    EXPECT_EQ(document.Ok(), text.ExitCode == 0)
        << (document.Ok() ? std::string("loaded") : document.Error().Message);
    if (document.Ok()) UseDocument(document.Value());
    EXPECT_EQ(disk.OpenCount(), 0u);
    if (::testing::Test::HasFailure()) break;
  }
  // The sweep reaches all three verdicts, or it tests too little.
  EXPECT_GT(verdicts[0], 0);
  EXPECT_GT(verdicts[1], 0);
  EXPECT_GT(verdicts[2], 0);
}

}  // namespace
}  // namespace kolt
