// Reads the help file named on the command line and shows the first
// paragraph of the topic that the generated headers call Start.

#include <cstdint>
#include <cstdio>
#include <string>

#include "c/guide_macros.h"
#include "guide_topics.h"
#include "helpformat/help_file_reader.h"
#include "platform/file_system.h"

static_assert(static_cast<unsigned>(GuideTopic::Start) == GUIDE_Start,
              "both headers give the same numbers");

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto reader = kolt::HelpFileReader::Open(kolt::PosixFileSystem(), argv[1]);
  if (!reader) {
    std::printf("%s\n", reader.Error().Text.c_str());
    return 1;
  }
  auto start = reader.Value().LoadTopic(static_cast<std::uint16_t>(GuideTopic::Start));
  if (!start || start.Value().Topic->Paragraphs().empty()) {
    std::printf("no topic Start\n");
    return 1;
  }
  std::printf("%s\n", start.Value().Topic->Paragraphs()[0].TextBytes.c_str());
  return 0;
}
