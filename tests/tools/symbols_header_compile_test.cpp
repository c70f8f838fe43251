// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
// A header of kolt-symbols compiles after every standard header, in C++ and
// in C, whatever its topics are named: here after every macro that those
// headers define, as the compiler itself lists them.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/process_runner.h"
#include "support/temp_dir.h"

namespace kolt {
namespace {

using testing::ProcessOptions;
using testing::ProcessResult;
using testing::TempDir;
using testing::WriteFileBytes;

// Every header of C++20 (those of C included), of C17, and of POSIX.
const char* const kCppHeaders[] = {"algorithm",
                                   "any",
                                   "array",
                                   "atomic",
                                   "barrier",
                                   "bit",
                                   "bitset",
                                   "charconv",
                                   "chrono",
                                   "codecvt",
                                   "compare",
                                   "complex",
                                   "concepts",
                                   "condition_variable",
                                   "coroutine",
                                   "deque",
                                   "exception",
                                   "execution",
                                   "filesystem",
                                   "forward_list",
                                   "fstream",
                                   "functional",
                                   "future",
                                   "initializer_list",
                                   "iomanip",
                                   "ios",
                                   "iosfwd",
                                   "iostream",
                                   "istream",
                                   "iterator",
                                   "latch",
                                   "limits",
                                   "list",
                                   "locale",
                                   "map",
                                   "memory",
                                   "memory_resource",
                                   "mutex",
                                   "new",
                                   "numbers",
                                   "numeric",
                                   "optional",
                                   "ostream",
                                   "queue",
                                   "random",
                                   "ranges",
                                   "ratio",
                                   "regex",
                                   "scoped_allocator",
                                   "semaphore",
                                   "set",
                                   "shared_mutex",
                                   "source_location",
                                   "span",
                                   "sstream",
                                   "stack",
                                   "stdexcept",
                                   "stop_token",
                                   "streambuf",
                                   "string",
                                   "string_view",
                                   "syncstream",
                                   "system_error",
                                   "thread",
                                   "tuple",
                                   "type_traits",
                                   "typeindex",
                                   "typeinfo",
                                   "unordered_map",
                                   "unordered_set",
                                   "utility",
                                   "valarray",
                                   "variant",
                                   "vector",
                                   "version",
                                   "cassert",
                                   "cctype",
                                   "cerrno",
                                   "cfenv",
                                   "cfloat",
                                   "cinttypes",
                                   "climits",
                                   "clocale",
                                   "cmath",
                                   "csetjmp",
                                   "csignal",
                                   "cstdarg",
                                   "cstddef",
                                   "cstdint",
                                   "cstdio",
                                   "cstdlib",
                                   "cstring",
                                   "ctime",
                                   "cuchar",
                                   "cwchar",
                                   "cwctype"};
// The C list uses the .h names. It feeds all.h, while the C++ list feeds all.hpp.
const char* const kCHeaders[] = {
    "assert.h",   "complex.h",  "ctype.h",  "errno.h",       "fenv.h",    "float.h",
    "inttypes.h", "iso646.h",   "limits.h", "locale.h",      "math.h",    "setjmp.h",
    "signal.h",   "stdalign.h", "stdarg.h", "stdatomic.h",   "stdbool.h", "stddef.h",
    "stdint.h",   "stdio.h",    "stdlib.h", "stdnoreturn.h", "string.h",  "tgmath.h",
    "threads.h",  "time.h",     "uchar.h",  "wchar.h",       "wctype.h"};
// Appended after the language's own headers in both all.hpp and all.h, so these must compile as
// C++ and as C.
const char* const kPosixHeaders[] = {
    "aio.h",        "arpa/inet.h",   "cpio.h",     "dirent.h",       "dlfcn.h",      "fcntl.h",
    "fmtmsg.h",     "fnmatch.h",     "ftw.h",      "glob.h",         "grp.h",        "iconv.h",
    "langinfo.h",   "libgen.h",      "monetary.h", "mqueue.h",       "net/if.h",     "netdb.h",
    "netinet/in.h", "netinet/tcp.h", "nl_types.h", "poll.h",         "pthread.h",    "pwd.h",
    "regex.h",      "sched.h",       "search.h",   "semaphore.h",    "spawn.h",      "strings.h",
    "sys/ipc.h",    "sys/mman.h",    "sys/msg.h",  "sys/resource.h", "sys/select.h", "sys/sem.h",
    "sys/shm.h",    "sys/socket.h",  "sys/stat.h", "sys/statvfs.h",  "sys/time.h",   "sys/times.h",
    "sys/types.h",  "sys/uio.h",     "sys/un.h",   "sys/utsname.h",  "sys/wait.h",   "syslog.h",
    "tar.h",        "termios.h",     "ulimit.h",   "unistd.h",       "utime.h",      "utmpx.h",
    "wordexp.h"};

// Compiling every standard header is slow on a loaded machine: minutes are
// allowed, not the runner's usual one.
ProcessResult Shell(const std::string& command, const std::string& directory) {
  // The command goes through the shell so that it can use quotes and &&. Relative file names in it
  // resolve against the given directory, which is where the test puts its files.
  ProcessOptions options;
  options.Program = "/bin/sh";
  options.Arguments = {"-c", command};
  options.WorkingDirectory = directory;
  testing::RunningProcess process(options);
  return process.Wait(std::chrono::minutes(10));
}

// Taking the arrays by reference lets the compiler deduce both lengths, so lists of different
// sizes need no count or end marker. The order is kept: the first list's headers come before the
// second's.
template <std::size_t N, std::size_t M>
std::string Includes(const char* const (&first)[N], const char* const (&second)[M]) {
  std::string text;
  for (const char* header : first) text += std::string("#include <") + header + ">\n";
  for (const char* header : second) text += std::string("#include <") + header + ">\n";
  return text;
}

// The names of the macros in the output of -dM.
std::set<std::string> MacroNames(const std::string& definitions) {
  // A set, so a macro listed more than once counts once, and the names come out sorted, which
  // makes the later split into sources repeatable.
  std::set<std::string> names;
  std::istringstream lines(definitions);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("#define ")) continue;
    // Eight is the length of "#define ". The name ends at the first space or parenthesis, so
    // parameters and value are dropped: in "#define EOF (-1)" the space is at 11, which gives 3
    // characters, EOF. For a function-like macro such as "#define assert(expr)" the parenthesis at
    // 14 gives 6. With neither present the count is huge and substr takes the rest of the line.
    std::string name = line.substr(8, line.find_first_of(" (", 8) - 8);
    names.insert(name);
  }
  return names;
}

// Folds ASCII letters only and does not depend on the locale. Two names that differ only in letter
// case give the same result, which is what SplitByLetterCase compares.
std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// kolt's topic names are one in any letter case: names that differ only
// there go to sources of their own.
std::vector<std::vector<std::string>> SplitByLetterCase(const std::set<std::string>& names) {
  // The two vectors run in parallel: taken[i] holds the upper-case forms of the names in
  // sources[i]. They must grow and be filled together.
  std::vector<std::vector<std::string>> sources;
  std::vector<std::set<std::string>> taken;
  for (const std::string& name : names) {
    // Each name goes to the first source that has no name equal to it in upper case. For BIG, Big
    // and big, that means sources 0, 1 and 2; a name without such twins goes to source 0.
    std::size_t source = 0;
    while (source < taken.size() && taken[source].contains(Upper(name))) ++source;
    // Reaching the end means that the existing sources all hold this name in some letter case, or
    // that there are none yet, so a new one is opened.
    if (source == taken.size()) {
      sources.emplace_back();
      taken.emplace_back();
    }
    // The source keeps the macro's own spelling, since only that spelling can collide with the
    // macro. The upper-case form is for the lookup alone.
    sources[source].push_back(name);
    taken[source].insert(Upper(name));
  }
  return sources;
}

// The compiler first lists the macros, their names become topics, the tool turns those topics into
// headers, and the compiler then reads these after the standard headers. A name that a macro would
// still replace shows up as a compile failure.
TEST(SymbolsHeaderCompileTest, TopicsNamedAfterEveryStandardMacroCompileAfterTheHeaders) {
  TempDir dir;
  WriteFileBytes(dir / "all.hpp", Includes(kCppHeaders, kPosixHeaders));
  WriteFileBytes(dir / "all.h", Includes(kCHeaders, kPosixHeaders));
  // With -E and -dM the compiler only preprocesses and prints the macros defined at the end, its
  // predefined ones included. The language is set with -x rather than left to the file's
  // extension.
  ProcessResult cpp = Shell("c++ -std=gnu++20 -dM -E -x c++ all.hpp", dir.path());
  ProcessResult c = Shell("cc -std=gnu17 -dM -E -x c all.h", dir.path());
  // Both listings must succeed before going on, because the topic names are made from them.
  ASSERT_EQ(cpp.ExitCode, 0) << cpp.StandardError;
  ASSERT_EQ(c.ExitCode, 0) << c.StandardError;
  std::set<std::string> names = MacroNames(cpp.StandardOutput);
  // The C listing adds names that the C++ one lacks; those in both stay single.
  names.merge(MacroNames(c.StandardOutput));
  // A listing that came out nearly empty would let the rest pass while testing little, so a
  // minimum number of names is required.
  ASSERT_GT(names.size(), 3000u);

  // The standard headers come first in both files, so their macros are already defined when the
  // generated headers are read.
  std::string cppUse = "#include \"all.hpp\"\n";
  std::string cUse = "#include \"all.h\"\n";
  std::vector<std::vector<std::string>> sources = SplitByLetterCase(names);
  for (std::size_t i = 0; i < sources.size(); ++i) {
    std::string source;
    // Each name becomes a small topic of its own, for example ".topic EOF" followed by one line of
    // text.
    for (const std::string& name : sources[i]) source += ".topic " + name + "\r\nText.\r\n";
    std::string base = "names" + std::to_string(i);
    WriteFileBytes(dir / (base + ".txt"), source);
    // Each source gives two headers, such as names0.hpp and names0.h, whose extensions keep them
    // apart. The C++ prefix carries the source's number, Help0, Help1 and so on, because use.cpp
    // includes these headers together. The C header is made with an empty prefix, which needs the
    // shell quotes to arrive as an argument. With && the second run happens only if the first
    // succeeded, so one exit code covers both.
    ProcessResult made =
        Shell(std::string(KOLT_SYMBOLS_BINARY) + " " + base + " --prefix Help" + std::to_string(i) +
                  " -o " + base + ".hpp && " + KOLT_SYMBOLS_BINARY + " " + base +
                  " --format c --prefix '' -o " + base + ".h",
              dir.path());
    ASSERT_EQ(made.ExitCode, 0) << made.StandardError;
    // The generated headers are added in source order, and each file takes only those of its own
    // language.
    cppUse += "#include \"" + base + ".hpp\"\n";
    cUse += "#include \"" + base + ".h\"\n";
  }
  WriteFileBytes(dir / "use.cpp", cppUse);
  WriteFileBytes(dir / "use.c", cUse);
  // The names come from the GNU dialects, but the headers are also compiled in the strict ones,
  // where a different set of macros can be defined. No object file is needed, so only the syntax
  // is checked, and -Werror makes a mere warning fail too.
  for (const std::string& compile :
       {std::string("c++ -std=gnu++20 -fsyntax-only -Wall -Werror use.cpp"),
        std::string("c++ -std=c++20 -fsyntax-only -Wall -Werror use.cpp"),
        std::string("cc -std=gnu17 -fsyntax-only -Wall -Werror use.c"),
        std::string("cc -std=c17 -fsyntax-only -Wall -Werror use.c")}) {
    SCOPED_TRACE(compile);
    ProcessResult compiled = Shell(compile, dir.path());
    // An expectation rather than an assertion, so one failing dialect does not hide the others.
    // The compiler's errors can run very long with this many names, so only the first 4000
    // characters are shown.
    EXPECT_EQ(compiled.ExitCode, 0) << compiled.StandardError.substr(0, 4000);
  }
}

}  // namespace
}  // namespace kolt
