#include "driver/driver.h"

#include "driver/messages.h"
#include "platform/console.h"

namespace kolt {

int RunDriver(std::span<char*> /*arguments*/) {
  Messages messages(StandardOutput());
  try {
    return 0;
  } catch (const FatalExit& exit) {
    return exit.exitCode;
  }
}

}  // namespace kolt
