// Runs a program for the reminder timers and waits for it, its output dropped.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "platform/notify/UserTimers.h"

extern char** environ;

namespace zx {

int UserTimers::RunCommand(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return -1;
    }
    std::vector<char*> args;
    for (const auto& arg : argv) {
        // posix_spawnp wants char* const[], hence the cast; the pointers refer to the strings in
        // argv, which outlive the call.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // A failure comes back as a nonzero error number, and then there is no child to wait for.
    const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) < 0) {
        return -1;
    }
    // A child ended by a signal has no exit code, so it gives -1 as well.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zx
