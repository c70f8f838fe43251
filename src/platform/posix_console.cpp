#include <unistd.h>

#include <cerrno>

#include "platform/console.h"

namespace kolt {
namespace {

class PosixStandardOutput final : public Console {
 public:
  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return;  // ignored, a closed pipe included
      bytes.remove_prefix(static_cast<std::size_t>(put));
    }
  }
};

}  // namespace

Console& StandardOutput() {
  static PosixStandardOutput instance;
  return instance;
}

}  // namespace kolt
