/*
 * Sends each screenshot through one process-wide writer slot; while the slot is empty,
 * WriteOffscreen draws the frame instead.
 */
#include "app/automation/WindowCommands.h"

#include "app/recording/SessionRecorder.h"
#include "core/Log.h"

namespace zx {
namespace {

ScreenshotWriter& Writer() {
    static ScreenshotWriter writer;
    return writer;
}

}  // namespace

void SetScreenshotWriter(ScreenshotWriter writer) {
    Writer() = std::move(writer);
}

bool WriteScreenshot(const std::string& path) {
    std::string error;
    bool ok = Writer() ? Writer()(path, error) : WriteOffscreen(path, error);
    if (!ok) {
        Log::Error("screenshot " + path + " failed: " + error);
    }
    return ok;
}

void AddWindowCommands(CommandSet& commands) {
    commands.Add("screenshot", {{ArgKind::Rest}}, [](ScriptContext&, const ScriptLine& line) {
        // During a session recording the shot is noted before the write, so the note stands even
        // if the write fails.
        if (SessionRecorder* recorder = SessionRecorder::Active()) {
            recorder->Note("screenshot " + line.args[0]);
        }
        WriteScreenshot(line.args[0]);
    });
}

}  // namespace zx
