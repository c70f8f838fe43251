#ifndef KOLT_SYMBOLS_SYMBOLS_COMMAND_H_
#define KOLT_SYMBOLS_SYMBOLS_COMMAND_H_

#include <span>
#include <string_view>

#include "platform/console.h"
#include "platform/file_system.h"

namespace kolt {

// Exit codes of kolt-symbols.
inline constexpr int kSymbolsExitOk = 0;
inline constexpr int kSymbolsExitFailed = 1;       // the source, the names or the output failed
inline constexpr int kSymbolsExitCommandLine = 2;  // a wrong command line

extern const std::string_view kSymbolsUsage;

// The kolt-symbols program: `arguments` without the program's own name. The
// header goes to the console unless -o names a file; errors in the source
// are reported as kolt reports them, with the source's name as location.
int RunSymbolsCommand(std::span<const std::string_view> arguments, Console& console,
                      FileSystem& fileSystem);

}  // namespace kolt

#endif  // KOLT_SYMBOLS_SYMBOLS_COMMAND_H_
