// The running application as the game sees it: focus, quit requests and the user data folder.
#pragma once

#include <string>

#include "core/Event.h"

namespace zx::Application {

// Raised with true when the window (or the script) gives the game focus, false when it loses it.
inline Event<bool> focusChanged;
inline bool isFocused = true;

void SetFocus(bool focused);
// A window's focus change arrives while a frame is drawn; it reaches the game with the next frame's input,
// where a replay of the session gives it back.
void QueueFocus(bool focused);
// The front end's frame step calls this before the frame: applies the queued changes in order.
void ApplyQueuedFocus();
void Quit();
bool QuitRequested();
void ResetQuit();

// The user data folder: set by the front end, default $XDG_DATA_HOME/zorvex or ~/.local/share/zorvex.
const std::string& PersistentDataPath();
void SetPersistentDataPath(std::string path);
std::string DefaultPersistentDataPath();

}  // namespace zx::Application
