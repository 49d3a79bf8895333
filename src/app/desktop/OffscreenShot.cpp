// Screenshots of a run with no window: the frame drawn in software into a view kept for the rest of the run.
#include <memory>

#include "app/automation/WindowCommands.h"
#include "engine/canvas/Screen.h"
#include "engine/scene/Engine.h"
#include "platform/sdl/render/OffscreenView.h"

namespace zx {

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

}  // namespace zx
