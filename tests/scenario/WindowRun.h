// Runs the real window binary (zorvex-window) with a script, on SDL drivers chosen by the test, and reads
// back its state dump and output.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/common/RunZorvex.h"
#include "tests/common/Spawn.h"

namespace zx::test {

inline std::string ZorvexWindowBinary() {
    return std::string(ZORVEX_TEST_BIN_DIR) + "/zorvex-window";
}

// `env` is added to the test's own environment; the data and settings folders are `dir`'s.
inline RunResult RunZorvexWindow(const TempDir& dir, const std::string& script,
                                 const std::map<std::string, std::string>& env,
                                 const std::vector<std::string>& extra = {}) {
    std::string scriptFile = dir.File("window-script.txt");
    std::string stateFile = dir.File("window-state.json");
    std::string outputFile = dir.File("window-output.txt");
    WriteFile(scriptFile, script);
    std::vector<std::string> args = {ZorvexWindowBinary(), "--data-dir", dir.File("data"), "--script",
                                     scriptFile,           "--state",    stateFile};
    args.insert(args.end(), extra.begin(), extra.end());
    std::map<std::string, std::string> environment = env;
    environment["XDG_CONFIG_HOME"] = dir.File("config");
    return WaitForRun(Spawn(args, environment, outputFile), outputFile, stateFile);
}

}  // namespace zx::test
