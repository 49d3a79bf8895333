#include "core/Log.h"

#include <cstdio>
#include <fstream>

namespace zx::Log {
namespace {

struct LogState {
    bool enabled = true;
    std::ofstream file;
    std::function<void(std::string_view)> listener;
};

LogState& State() {
    static LogState state;
    return state;
}

void Write(std::string_view prefix, std::string_view line) {
    LogState& state = State();
    std::string text = std::string(prefix) + std::string(line);
    std::fprintf(stderr, "%s\n", text.c_str());
    if (state.file.is_open()) {
        state.file << text << '\n';
        state.file.flush();
    }
    if (state.listener) {
        state.listener(text);
    }
}

}  // namespace

void SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Enabled() {
    return State().enabled;
}

void SetFile(const std::string& path) {
    LogState& state = State();
    state.file.close();
    if (!path.empty()) {
        state.file.open(path, std::ios::app);
    }
}

void SetListener(std::function<void(std::string_view)> listener) {
    State().listener = std::move(listener);
}

void Info(std::string_view line) {
    if (State().enabled) {
        Write("", line);
    }
}

void Error(std::string_view line) {
    Write("error: ", line);
}

}  // namespace zx::Log
