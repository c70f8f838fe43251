#ifndef KOLT_DRIVER_RUN_H_
#define KOLT_DRIVER_RUN_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "report/messages.h"

namespace kolt {

// The two files of a run: the names messages show (upper case, as derived
// from the command line) and the paths that reach them on this file system.
struct RunFiles {
  std::string sourceName;
  std::string sourcePath;
  std::string outputName;
  std::string outputPath;
};

// What the program prints, whole and alone, when memory runs out.
inline constexpr std::string_view kOutOfMemoryLine = "Error: Out of memory.\r\n";

// Opens the source, creates the help file, compiles, and returns the exit
// code. Fatal errors leave through FatalExit, and any other exception as it
// came, after the exit cleanup has run.
int Run(const RunFiles& files, Messages& messages, FileSystem& fileSystem);

}  // namespace kolt

#endif  // KOLT_DRIVER_RUN_H_
