#ifndef KOLT_DRIVER_RUN_H_
#define KOLT_DRIVER_RUN_H_

#include <string>

#include "driver/messages.h"
#include "platform/file_system.h"

namespace kolt {

// The two files of a run: the names messages show (upper case, as derived
// from the command line) and the paths that reach them on this file system.
struct RunFiles {
  std::string sourceName;
  std::string sourcePath;
  std::string outputName;
  std::string outputPath;
};

// Opens the source, creates the help file, compiles, and returns the exit
// code. Fatal errors leave through FatalExit after the exit cleanup has run.
int Run(const RunFiles& files, Messages& messages, FileSystem& fileSystem);

}  // namespace kolt

#endif  // KOLT_DRIVER_RUN_H_
