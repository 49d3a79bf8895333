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
    RunResult result;
    pid_t child = fork();
    if (child == 0) {
        setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
        for (const auto& [key, value] : env) {
            setenv(key.c_str(), value.c_str(), 1);
        }
        FILE* out = std::fopen(outputFile.c_str(), "w");
        if (out) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        std::vector<char*> argv;
        for (auto& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = ReadFile(outputFile);
    std::string state = ReadFile(stateFile);
    if (!state.empty()) {
        result.state = nlohmann::json::parse(state, nullptr, false);
    }
    return result;
}

}  // namespace zx::test
