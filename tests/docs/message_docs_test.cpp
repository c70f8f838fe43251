// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// The messages that the guide (docs/writing-help.md) and the README explain
// are the ones kolt prints: each documented message is produced by a real
// run, its text byte for byte with NAME filled in, and no document lists a
// message that no case here produces.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "docs/markdown_document.h"
#include "driver/banner.h"
#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::TempDir;

// Files a case needs besides example.txt.
using PrepareFiles = void (*)(const TempDir& dir);

struct MessageCase {
  std::string Documented;  // as the tables write it, NAME included
  std::string Name;        // what NAME stands for in this run
  std::string Source;      // written to example.txt
  std::vector<std::string> Arguments;
  PrepareFiles Prepare = nullptr;
};

void MakeDirectorySource(const TempDir& dir) {
  std::filesystem::create_directory(dir / "dir.txt");
}

// Reading this file fails at its first byte.
void MakeUnreadableSource(const TempDir& dir) {
  std::filesystem::create_symlink("/proc/self/mem", dir / "mem.txt");
}

// Every write to this file finds the disk full.
void MakeFullHelpFile(const TempDir& dir) {
  std::filesystem::create_symlink("/dev/full", dir / "full.hlp");
}

std::string TooManyTopics() {
  std::string source;
  for (int i = 0; i <= 16379; ++i) source += ".topic T" + std::to_string(i) + "\r\n";
  return source;
}

// 20 lines of 210 bytes: more text than a paragraph may hold.
std::string LongParagraph() {
  std::string source = ".topic Intro\r\n";
  for (int i = 0; i < 20; ++i) source += std::string(210, 'x') + "\r\n";
  return source;
}

const std::string kTopic = ".topic Intro\r\nHello.\r\n";

std::vector<MessageCase> MessageCases() {
  return {
      {"File not found: \"NAME\"", "NOTHERE.TXT", kTopic, {"nothere"}},
      {"Could not find NAME", "DIR.TXT", kTopic, {"dir"}, MakeDirectorySource},
      {"Could not create NAME", "MISSING/OUT.HLP", kTopic, {"example", "missing/out"}},
      {"Help file would overwrite the source: NAME",
       "EXAMPLE.TXT",
       kTopic,
       {"example.txt", "example.txt"}},
      {"Error encountered in file NAME", "MEM.TXT", kTopic, {"mem"}, MakeUnreadableSource},
      {"Disk full encountered writting file NAME",
       "FULL.HLP",
       kTopic,
       {"example", "full"},
       MakeFullHelpFile},
      {"TOPIC expected", "", ".topics Intro\r\n", {"example"}},
      {"Expected topic definition", "", ".topic Open,\r\n", {"example"}},
      {"Expected numeric", "", ".topic Intro=12ab\r\n", {"example"}},
      {"Redefinition of NAME", "Intro", kTopic + ".topic INTRO\r\nAgain.\r\n", {"example"}},
      {"Topic too large.", "", LongParagraph(), {"example"}},
      {"Unterminated topic reference: closing '}' is missing.",
       "",
       ".topic Intro\r\nSee {Intro\r\n",
       {"example"}},
      {"Too many topics.", "", TooManyTopics(), {"example"}},
      {"Topic referenced but not defined: \"NAME\"",
       "Seting",
       ".topic Intro\r\nSee {Seting}.\r\n\r\n\r\n\r\n",
       {"example"}},
  };
}

// Messages that no run of the program can be made to print on purpose; the
// in-process tests produce them.
const std::set<std::string> kNotFromARun = {"Internal error.", "Error: Out of memory."};

std::string Filled(const std::string& documented, const std::string& name) {
  std::string text = documented;
  if (std::size_t at = text.find("NAME"); at != std::string::npos) text.replace(at, 4, name);
  return text;
}

// The one message a run printed after the banner, in either form.
bool PrintedOnce(const std::string& output, const std::string& prefix, const std::string& text) {
  if (!output.starts_with(kBanner)) return false;
  std::string message = output.substr(kBanner.size());
  bool longForm = message.ends_with("): " + text + "\r\n");
  bool shortForm = message.ends_with(" " + text) && message.find("\r\n") == std::string::npos;
  return message.starts_with(prefix + ": ") && (longForm || shortForm);
}

TEST(MessageDocsTest, EveryCaseRunPrintsItsMessage) {
  for (const MessageCase& message : MessageCases()) {
    SCOPED_TRACE(message.Documented);
    TempDir dir;
    testing::WriteFileBytes(dir / "example.txt", message.Source);
    if (message.Prepare) message.Prepare(dir);
    testing::ProcessResult result = testing::RunKolt(dir.path(), message.Arguments);
    bool warning = message.Documented.starts_with("Topic referenced");
    EXPECT_EQ(result.ExitCode, warning ? 0 : 1);
    EXPECT_TRUE(PrintedOnce(result.StandardOutput, warning ? "Warning" : "Error",
                            Filled(message.Documented, message.Name)))
        << result.StandardOutput;
  }
}

// The first cell of every row of the tables under a heading: the message as
// a code span, such as `Could not find NAME`.
std::set<std::string> DocumentedMessages(const std::string& document, const std::string& title) {
  std::set<std::string> messages;
  for (const auto& table : testing::docs::Tables(testing::docs::Section(document, title))) {
    for (const testing::docs::TableRow& row : table) {
      std::vector<std::string> spans = testing::docs::CodeSpans(row.front());
      if (spans.size() == 1 && "`" + spans.front() + "`" == row.front()) {
        messages.insert(spans.front());
      } else {
        ADD_FAILURE() << "not one message as a code span: " << row.front();
      }
    }
  }
  return messages;
}

TEST(MessageDocsTest, DocumentsListExactlyTheMessagesOfTheCases) {
  std::set<std::string> expected = kNotFromARun;
  for (const MessageCase& message : MessageCases()) expected.insert(message.Documented);
  for (const char* path : {"docs/writing-help.md", "README.md"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(DocumentedMessages(testing::docs::ReadSourceFile(path), "Every message"), expected);
  }
}

}  // namespace
}  // namespace kolt
