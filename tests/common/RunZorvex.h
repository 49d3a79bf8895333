// Runs the real zorvex binary headless with a script in a fresh data folder and reads back what it left.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/Spawn.h"

namespace zx::test {

// A folder under the system temp dir, removed with the object.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zorvex-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

struct RunResult {
    int exitCode = -1;
    std::string output;    // stdout and stderr together
    nlohmann::json state;  // the --state dump, null when none was written
    std::vector<nlohmann::json> events;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ZorvexBinary() {
    return std::string(ZORVEX_TEST_BIN_DIR) + "/zorvex";
}

// Waits for a run started by Spawn and reads back its exit code, output and state dump.
inline RunResult WaitForRun(pid_t child, const std::string& outputFile, const std::string& stateFile) {
    RunResult result;
    if (child < 0) {
        result.exitCode = 127;
        return result;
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

// Runs `zorvex --headless --data-dir <data> --script <script> --state <state> --events <events> extra...`.
// The data folder is `dataDir`'s, so a second run sees what the first one saved. A --state or --events in
// extra takes the place of the default one.
inline RunResult RunZorvex(const TempDir& dataDir, const std::string& script,
                           const std::vector<std::string>& extra = {}) {
    static int runNumber = 0;
    std::string tag = std::to_string(getpid()) + "-" + std::to_string(++runNumber);
    std::string scriptFile = dataDir.File("script-" + tag + ".txt");
    std::string stateFile = dataDir.File("state-" + tag + ".json");
    std::string eventsFile = dataDir.File("events-" + tag + ".jsonl");
    std::string outputFile = dataDir.File("output-" + tag + ".txt");
    WriteFile(scriptFile, script);
    std::vector<std::string> args = {ZorvexBinary(),           "--headless", "--data-dir",
                                     dataDir.Path() + "/data", "--script",   scriptFile};
    for (const auto& [option, file] : {std::pair{"--state", stateFile}, std::pair{"--events", eventsFile}}) {
        if (std::find(extra.begin(), extra.end(), option) == extra.end()) {
            args.insert(args.end(), {option, file});
        }
    }
    args.insert(args.end(), extra.begin(), extra.end());

    // The developer's own settings file must not change what a test sees.
    pid_t child = Spawn(args, {{"XDG_CONFIG_HOME", dataDir.Path() + "/config"}}, outputFile);
    RunResult result = WaitForRun(child, outputFile, stateFile);
    std::istringstream lines(ReadFile(eventsFile));
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            result.events.push_back(nlohmann::json::parse(line, nullptr, false));
        }
    }
    return result;
}

}  // namespace zx::test
