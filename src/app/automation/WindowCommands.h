// Script commands of the desktop front end: `screenshot PATH` writes the current frame to a PNG.
#pragma once

#include <functional>
#include <string>

#include "app/automation/CommandSet.h"

namespace zx {

// Writes the current frame to `path`; false with the reason.
using ScreenshotWriter = std::function<bool(const std::string& path, std::string& error)>;

// The window sets its own writer; without one (headless) frames are drawn offscreen in software.
void SetScreenshotWriter(ScreenshotWriter writer);
// Draws the current frame offscreen into a PNG. The window build draws it in software; the headless-only
// build cannot draw and refuses (it hands any run that takes screenshots to the window build at start).
bool WriteOffscreen(const std::string& path, std::string& error);
// Writes through the writer in force; logs and returns false on failure.
bool WriteScreenshot(const std::string& path);

void AddWindowCommands(CommandSet& commands);

}  // namespace zx
