// Starts a program from a test process that has other threads running (test servers, the sanitizer's own):
// posix_spawn, so the child does nothing between fork and exec that could wait on a lock another thread
// held at the fork, such as an allocator's.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace zx::test {

// Runs args[0] with args, this process's environment with `env` laid over it, and stdout and stderr
// written to `output` (inherited when empty). The child's pid, or -1 when it could not be started.
inline pid_t Spawn(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                   const std::string& output = "") {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        if (!env.contains(text.substr(0, text.find('=')))) {
            environment.push_back(std::move(text));
        }
    }
    for (const auto& [key, value] : env) {
        environment.push_back(key + "=" + value);
    }
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    pid_t child = -1;
    int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : child;
}

}  // namespace zx::test
