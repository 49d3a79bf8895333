// Runs one of the project's command-line tools as a designer or CI would, keeping its exit code and
// everything it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace zx::test {

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

inline ToolRun RunTool(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.output.append(buffer, n);
    }
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A small first route level: hero 5, an enemy of 3, the boss of 7, and the tutorial steps a first level
// needs.
constexpr const char* kFirstRouteLevel = R"({
  "points": [
    {"kind": "User", "army": 5, "pos": [0, -2.8], "connect": [1]},
    {"kind": "MEnemy", "army": 3, "pos": [0, -0.4], "connect": [0, 2]},
    {"kind": "Boss", "army": 7, "pos": [0, 2.0], "connect": [1]}
  ],
  "hints": [[0, -0.4], [0, 2.0]],
  "tutorial": [{"pos": [0, -0.4]}, {"pos": [0, 2.0]}]
}
)";

}  // namespace zx::test
