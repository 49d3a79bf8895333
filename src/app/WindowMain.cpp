// The desktop game in a window: the same session as the headless runner, on real frame times, drawn,
// heard and played with mouse or touch. Without a display it says so and plays the headless demo.
#include "app/WindowMain.h"

#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/HeadlessMain.h"
#include "app/automation/CommandSet.h"
#include "app/automation/ScriptRunner.h"
#include "app/automation/WindowCommands.h"
#include "app/autoplay/Autoplay.h"
#include "app/recording/RecordingHeader.h"
#include "core/Log.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Application.h"
#include "engine/scene/SceneManager.h"
#include "platform/device/DeviceDesktop.h"
#include "platform/sdl/audio/MixerAudio.h"
#include "platform/sdl/window/DesktopView.h"
#include "platform/sdl/window/FramePacer.h"

namespace zx {
namespace {

// The headless runner's code for a script or start-up that cannot run.
constexpr int kBadInputExitCode = 2;

bool DisplayAvailable(std::string& why) {
    // An explicit SDL video driver (x11, wayland, dummy, offscreen) is the user's choice; let SDL try it.
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return true;
        }
    }
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
}

int RunDemo(const RunOptions& options, const std::string& why) {
    std::fprintf(stderr, "No display (%s); playing the headless demo instead.\n", why.c_str());
    RunOptions demo = options;
    demo.headless = true;
    if (!demo.autoplay) {
        demo.autoplay = "";
    }
    return RunHeadless(demo);
}

// ZORVEX_EXIT_AFTER_FIRST_FRAME=SCENE ends the process right after the first frame of that scene is on
// screen, for measuring start-up from outside.
std::string ExitAfterScene() {
    const char* value = std::getenv("ZORVEX_EXIT_AFTER_FIRST_FRAME");
    return value ? value : "";
}

// ZORVEX_FRAME_STATS=FILE appends "frames wall-seconds cpu-seconds busy-seconds longest-busy-seconds" every
// 60 frames, so that a measurement from outside can take the steady part of a run: CPU of every thread of
// the process, and the frames' working time without the pacing sleep (all of it, and the longest frame of
// the 60), which says how much of its budget a frame uses even where the frame rate holds.
class FrameStats {
  public:
    FrameStats() {
        const char* path = std::getenv("ZORVEX_FRAME_STATS");
        file_ = path && *path ? std::fopen(path, "a") : nullptr;
    }
    ~FrameStats() {
        if (file_) {
            std::fclose(file_);
        }
    }
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;
    void Frame(sdl::FramePacer& pacer) {
        if (!file_ || ++frames_ % 60 != 0) {
            return;
        }
        std::fprintf(file_, "%ld %.6f %.6f %.6f %.6f\n", frames_, Seconds(CLOCK_MONOTONIC),
                     Seconds(CLOCK_PROCESS_CPUTIME_ID), pacer.BusySeconds(), pacer.TakeLongestBusy());
        std::fflush(file_);
    }

  private:
    static double Seconds(clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
    std::FILE* file_ = nullptr;
    long frames_ = 0;
};

}  // namespace

int RunWindowed(const RunOptions& given) {
    RunOptions options = given;
    std::string why;
    if (!DisplayAvailable(why)) {
        return RunDemo(options, why);
    }
    CommandSet commands = BuildCommandSet();
    std::optional<std::vector<ScriptLine>> script;
    if (!options.script.empty()) {
        script = LoadScript(options.script, commands);
        if (!script) {
            return kBadInputExitCode;
        }
        ApplyRecordingHeader(*script, options);
    }
    sdl::DesktopView view;
    if (!view.Open(options.windowWidth, options.windowHeight, "Zorvex", why)) {
        SDL_Quit();
        return RunDemo(options, why);
    }
    sdl::MixerAudio* mixer = sdl::MixerAudio::InstallAsBackend();
    GameSession session(options);
    if (!session.Start()) {
        Audio::SetBackend(nullptr);
        return kBadInputExitCode;
    }
    Engine& engine = session.GetEngine();
    view.Install(engine);
    SetScreenshotWriter(
        [&](const std::string& path, std::string& error) { return view.Capture(engine, path, error); });
    // A shared link goes to the window's clipboard, where a desktop player looks for it.
    if (auto* desktop = dynamic_cast<DeviceDesktop*>(&Device::Get())) {
        desktop->clipboard = [](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; };
    }

    bool firstShotPending = !options.screenshot.empty();
    std::string exitScene = ExitAfterScene();
    FrameStats stats;
    view.afterPresent = [&] {
        stats.Frame(view.Pacer());
        if (mixer) {
            mixer->Pump();
        }
        if (firstShotPending) {
            firstShotPending = false;
            WriteScreenshot(options.screenshot);
        }
        if (!exitScene.empty() && engine.Scenes().ActiveScene() == exitScene) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
    };

    int code = 0;
    if (options.autoplay) {
        // The bot plays in the window, at the speed of the frames it draws.
        code = RunAutoplay(session, *options.autoplay);
    } else if (script) {
        RunScript(session, *script, commands);
    } else {
        sdl::FramePacer clock;
        while (!Application::QuitRequested()) {
            session.Frame(clock.Tick());
        }
    }
    SetScreenshotWriter(nullptr);
    bool written = session.Finish();
    Audio::SetBackend(nullptr);
    // A run whose state, events or log did not reach their files ends as a failure.
    return code != 0 || written ? code : 1;
}

}  // namespace zx
