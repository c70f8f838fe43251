#ifndef KOLT_DRIVER_DRIVER_H_
#define KOLT_DRIVER_DRIVER_H_

#include <span>

namespace kolt {

// The whole program: banner, command line, run. `arguments` is main's argv,
// the program's own name first. Returns the exit code; every way the program
// ends, fatal errors included, comes back through here.
int RunDriver(std::span<char*> arguments);

}  // namespace kolt

#endif  // KOLT_DRIVER_DRIVER_H_
