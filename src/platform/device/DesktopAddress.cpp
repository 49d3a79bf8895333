#include "platform/device/DesktopAddress.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

#include "core/Log.h"
#include "engine/scene/MainLoop.h"

extern char** environ;

namespace zx::DesktopAddress {

bool IsOpenable(const std::string& url) {
    constexpr const char* kScheme = "https://";
    constexpr size_t kMaxLength = 2048;
    if (url.size() > kMaxLength || url.rfind(kScheme, 0) != 0 || url.size() == std::strlen(kScheme)) {
        return false;
    }
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) {
            return false;
        }
    }
    return true;
}

void Open(const std::string& url, std::function<void(bool opened)> done) {
    auto report = [&done](bool opened) {
        if (done) {
            done(opened);
        }
    };
    if (!IsOpenable(url)) {
        Log::Info("open address: refused '" + url + "'");
        report(false);
        return;
    }
#ifdef __EMSCRIPTEN__
    // In a page the browser opens it in a new tab, with no hold on this one.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener"); }, url.c_str());
    report(true);
#else
    pid_t child = 0;
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    int error = posix_spawnp(&child, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Info(std::string("open address: xdg-open could not start: ") + std::strerror(error));
        report(false);
        return;
    }
    // xdg-open hands over to the browser and ends; a thread of its own reaps it so the frame never waits,
    // and its exit status says whether anything was opened.
    MainLoop::EnsurePump();
    std::thread([child, url, done = std::move(done)] {
        int status = 0;
        bool opened = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        MainLoop::Post([opened, url, done] {
            if (!opened) {
                Log::Info("open address: xdg-open failed for '" + url + "'");
            }
            if (done) {
                done(opened);
            }
        });
    }).detach();
#endif
}

}  // namespace zx::DesktopAddress
