// Flushes standard output at exit and turns a lost write into a failing exit code.
#include "app/OutputCheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace zx {

int WithOutputWritten(int exitCode) {
    std::cout.flush();
    errno = 0;
    bool failed = !std::cout.good() || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!failed) {
        return exitCode;
    }
    std::fprintf(stderr, "zorvex: cannot write the output: %s\n",
                 errno != 0 ? std::strerror(errno) : "write error");
    return exitCode == 0 ? 1 : exitCode;
}

}  // namespace zx
