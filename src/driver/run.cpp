#include "driver/run.h"

namespace kolt {

int Run(const RunFiles& /*files*/, Messages& /*messages*/, FileSystem& /*fileSystem*/) {
  return 0;
}

}  // namespace kolt
