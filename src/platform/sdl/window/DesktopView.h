// The window as the engine's frame sink: each engine frame is recorded, composed where it changed, presented
// when anything did, and paced (slower while the window is in the background, undrawn while it cannot be
// seen); the window's events are queued for the next frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/render/DisplayList.h"
#include "platform/sdl/render/FrameCompositor.h"
#include "platform/sdl/render/HelperThread.h"
#include "platform/sdl/render/SceneRenderer.h"
#include "platform/sdl/render/SoftwareQuads.h"
#include "platform/sdl/window/FramePacer.h"
#include "platform/sdl/window/Window.h"

namespace zx {
class Engine;
}

namespace zx::sdl {

class DesktopView {
  public:
    bool Open(int width, int height, const std::string& title, std::string& error);
    // The engine calls Frame from its render step from now on.
    void Install(Engine& engine);
    void Frame(Engine& engine);
    // Draws and presents one frame, without pacing or events (measurements); false when the frame looked
    // the same as the one on screen, which then stays.
    bool Render(Engine& engine);
    // Draws the scene as it is now and writes it to a PNG without presenting.
    bool Capture(Engine& engine, const std::string& path, std::string& error);

    Window& GetWindow() { return window_; }
    SceneRenderer& Scene() { return *scene_; }
    // The pacing of Frame, and how busy its frames have been.
    FramePacer& Pacer() { return pacer_; }
    // Called after each frame (presented or not), before the pacing sleep.
    std::function<void()> afterPresent;

  private:
    // Brings the composed picture up to the scene; true when it changed.
    bool Compose(Engine& engine);

    Window window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<FrameCompositor> compositor_;
    DisplayList frame_;
    SoftwareTarget software_;
    std::unique_ptr<HelperThread> helper_;
    bool showAll_ = true;  // the whole window goes to the screen this frame
    FramePacer pacer_;
};

}  // namespace zx::sdl
