/*
 * Turns each log line into one prefixed text and hands it to the console, then the open file, then
 * the two listeners, in that order. All functions share one state object, so a setter affects the
 * next line logged. Nothing here locks, so calls from several threads need outside ordering.
 */
#include "core/Log.h"

#include <cstdio>
#include <fstream>

namespace zx::Log {
namespace {

struct LogState {
    bool enabled = true;
    std::ofstream file;
    std::string path;
    bool fileFailed = false;
    std::function<void(std::string_view)> listener;
    std::function<void(std::string_view)> crashListener;
};

LogState& State() {
    // Built on first use, so even code running during static initialisation can log.
    static LogState state;
    return state;
}

// A browser page shows what goes to stderr as console errors: there the ordinary lines go to stdout, the
// console's log level.
FILE* Console(bool error) {
#ifdef __EMSCRIPTEN__
    return error ? stderr : stdout;
#else
    (void)error;
    return stderr;
#endif
}

void Write(std::string_view prefix, std::string_view line, bool error) {
    LogState& state = State();
    std::string text = std::string(prefix) + std::string(line);
    std::fprintf(Console(error), "%s\n", text.c_str());
    if (state.file.is_open()) {
        state.file << text << '\n';
        // Flushing each line keeps it if the process dies, and makes a failed write show here at
        // once.
        state.file.flush();
        // The stream stays failed, so later lines miss the file; the flag limits the notice to
        // one.
        if (!state.file && !state.fileFailed) {
            state.fileFailed = true;
            std::fprintf(stderr, "error: cannot write the log to %s; later lines go to stderr only\n",
                         state.path.c_str());
        }
    }
    // Listeners get the prefix but no newline, as in "error: x"; the view dies when Write returns.
    if (state.listener) {
        state.listener(text);
    }
    if (state.crashListener) {
        state.crashListener(text);
    }
}

}  // namespace

void SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Enabled() {
    return State().enabled;
}

bool SetFile(const std::string& path) {
    LogState& state = State();
    state.file.close();
    state.file.clear();
    state.path = path;
    // Reset before the empty-path return, so turning the file off also clears an old failure.
    state.fileFailed = false;
    if (path.empty()) {
        return true;
    }
    state.file.open(path, std::ios::app);
    if (!state.file) {
        state.fileFailed = true;
        std::fprintf(stderr, "error: cannot open the log file %s\n", path.c_str());
        return false;
    }
    return true;
}

bool FileFailed() {
    return State().fileFailed;
}

void SetListener(std::function<void(std::string_view)> listener) {
    State().listener = std::move(listener);
}

void SetCrashListener(std::function<void(std::string_view)> listener) {
    State().crashListener = std::move(listener);
}

void Info(std::string_view line) {
    // When disabled, the line reaches no listener either.
    if (State().enabled) {
        Write("", line, false);
    }
}

void Error(std::string_view line) {
    Write("error: ", line, true);
}

}  // namespace zx::Log
