// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// Reads the help file named on the command line and shows the first
// paragraph of the topic that the generated headers call Start.

#include <kolt/help_file.h>

#include <cstdint>
#include <cstdio>

#include "c/guide_macros.h"
#include "guide_topics.h"

static_assert(static_cast<unsigned>(GuideTopic::Start) == GUIDE_Start,
              "both headers give the same numbers");

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto file = kolt::help::HelpFile::Open(argv[1]);
  if (!file) {
    std::printf("%s\n", file.Error().Text.c_str());
    return 1;
  }
  auto start = file.Value().FindTopic(static_cast<std::uint16_t>(GuideTopic::Start));
  if (!start || start.Value().Paragraphs.empty()) {
    std::printf("no topic Start\n");
    return 1;
  }
  std::printf("%s\n", start.Value().Paragraphs[0].Text.c_str());
  return 0;
}
