#include "app/automation/WindowCommands.h"

#include <memory>

#include "core/Log.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Engine.h"
#include "platform/sdl/OffscreenView.h"

namespace zx {
namespace {

ScreenshotWriter& Writer() {
    static ScreenshotWriter writer;
    return writer;
}

// Headless runs draw a frame only when one is asked for, into a view kept for the rest of the run.
bool WriteOffscreen(const std::string& path, std::string& error) {
    static std::unique_ptr<sdl::OffscreenView> view;
    if (!view || view->Surface()->w != Screen::width || view->Surface()->h != Screen::height) {
        view = std::make_unique<sdl::OffscreenView>();
        if (!view->Open(Screen::width, Screen::height, error)) {
            view.reset();
            return false;
        }
    }
    view->Draw(Engine::Get());
    return view->SavePng(path, error);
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
    commands.Add("screenshot", {{ArgKind::Rest}},
                 [](ScriptContext&, const ScriptLine& line) { WriteScreenshot(line.args[0]); });
}

}  // namespace zx
