/*
 * Support for tests that draw through SDL or run the game as a child process. Before main starts,
 * it points SDL at dummy video and audio and a software renderer, so tests run without a screen.
 * Drawing tests then read single pixels from a surface and compare them within a tolerance. Other
 * tests start the game with a small, chosen environment and get back its exit code and error
 * output, or count matching log lines in their own process.
 */
#include "tests/platform/sdl/SdlTestSupport.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "core/Log.h"

extern char** environ;

namespace zx::test {
namespace {

// SDL reads these when it starts; tests never need a real display or sound card.
const bool kDummyDrivers = [] {
    // The last argument 0 keeps a value that is already set, so a developer can still pick a real
    // driver from the shell.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    return true;
}();

}  // namespace

std::string FixtureRoot() {
    return std::string(ZORVEX_SOURCE_DIR) + "/tests/platform/sdl/fixtures";
}
std::string ShippedDataRoot() {
    return std::string(ZORVEX_SOURCE_DIR) + "/data";
}

Rgb PixelAt(SDL_Surface* surface, int x, int y) {
    Uint32 value = 0;
    SDL_LockSurface(surface);
    // The pitch is a row's length in bytes and may include padding, so it cannot be worked out
    // from the width.
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    // Copies four bytes whatever the format, so the surface must have 32-bit pixels.
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, sizeof(Uint32));
    SDL_UnlockSurface(surface);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

// The tolerance holds for each channel and is inclusive: with 3, a red of 10 matches 13 but not
// 14.
bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

ChildResult RunGame(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
    std::string binary = std::string(ZORVEX_TEST_BIN_DIR) + "/zorvex";
    // A writable array, because mkstemp replaces the X's with the name it picked.
    char errTemplate[] = "/tmp/zorvex-child-XXXXXX";
    int errFd = mkstemp(errTemplate);
    std::vector<std::string> argStore{binary};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once the strings are all stored; a vector that grew afterwards could
    // move them.
    for (auto& a : argStore) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    // The child gets these variables and the caller's, nothing else. The SDL drivers set above do
    // not reach it unless the caller passes them.
    for (const char* keep : {"PATH", "HOME", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(keep)) {
            envStore.push_back(std::string(keep) + "=" + value);
        }
    }
    for (const auto& [key, value] : env) {
        envStore.push_back(key + "=" + value);
    }
    std::vector<char*> envp;
    for (auto& e : envStore) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errFd, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ChildResult result;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code and reports -1.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(errFd);
    std::ifstream in(errTemplate);
    std::stringstream text;
    text << in.rdbuf();
    result.err = text.str();
    unlink(errTemplate);
    return result;
}

LogCounter::LogCounter(std::string needle) : needle_(std::move(needle)), count_(std::make_shared<int>(0)) {
    // The listener holds its own needle and shares the counter, so it does not depend on this
    // object's address. A line counts once however often it holds the needle.
    Log::SetListener([needle = needle_, count = count_](std::string_view line) {
        if (line.find(needle) != std::string_view::npos) {
            ++*count;
        }
    });
}

LogCounter::~LogCounter() {
    Log::SetListener({});
}

}  // namespace zx::test
