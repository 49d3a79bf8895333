/*
 * Keeps process-wide state in plain variables: focus changes wait in a queue until
 * ApplyQueuedFocus passes them to SetFocus, while quit is a flag to be polled.
 */
#include "engine/scene/Application.h"

#include <cstdlib>
#include <vector>

namespace zx::Application {
namespace {

bool quitRequested = false;
std::vector<bool> queuedFocus;

// The default is worked out on the first call, even one from the setter; later environment changes
// do not alter it.
std::string& DataPathValue() {
    static std::string path = DefaultPersistentDataPath();
    return path;
}

}  // namespace

void SetFocus(bool focused) {
    if (isFocused == focused) {
        return;
    }
    // Set before raising, so handlers that read isFocused see the new value.
    isFocused = focused;
    focusChanged.Raise(focused);
}

void QueueFocus(bool focused) {
    queuedFocus.push_back(focused);
}

void ApplyQueuedFocus() {
    // Swapped out first, so a handler that queues another change neither disturbs this loop nor
    // runs before the next call.
    std::vector<bool> changes;
    changes.swap(queuedFocus);
    for (bool focused : changes) {
        SetFocus(focused);
    }
}

void Quit() {
    quitRequested = true;
}
bool QuitRequested() {
    return quitRequested;
}
void ResetQuit() {
    quitRequested = false;
}

const std::string& PersistentDataPath() {
    return DataPathValue();
}
void SetPersistentDataPath(std::string path) {
    DataPathValue() = std::move(path);
}

std::string DefaultPersistentDataPath() {
    // A variable set to an empty string counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::string(xdg) + "/zorvex";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::string(home) + "/.local/share/zorvex";
    }
    return "zorvex-data";
}

}  // namespace zx::Application
