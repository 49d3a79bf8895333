/*
 * Collects what reaches the game during a frame as script lines and writes them to the recording
 * file when the frame ends. Open writes the header and subscribes to focus and scene changes; then
 * BeginFrame adds clock, window and pointer lines, Note takes lines from elsewhere, and EndFrame
 * closes the group with its frame line. BeginFrame has to run before the frame uses up the queued
 * input. Close undoes the subscriptions, whose callbacks hold a pointer to the recorder.
 */
#include "app/recording/SessionRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Scenes.h"
#include "app/automation/ScreenTargets.h"
#include "core/Clock.h"
#include "core/Log.h"
#include "core/SystemWallClock.h"
#include "engine/canvas/Camera.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"

namespace zx {
namespace {

SessionRecorder* active = nullptr;

std::string Real(double value, int digits) {
    char text[40];
    // With 17 digits any double reads back exactly, with 9 any float; 0.1 at 17 digits is
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        // write may take just part of the text, so the loop goes on from the first byte not yet
        // written; a call interrupted by a signal is tried again.
        ssize_t got = write(fd, text.data() + written, text.size() - written);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        written += size_t(got);
    }
    return true;
}

// The named button a press at this screen point lands on, when a click on that name lands there too.
GameObject* NamedButtonAt(Engine& engine, Vector2 screen) {
    EventSystem& events = engine.GetEventSystem();
    GameObject* handler = events.HandlerAt(EventSystem::ScreenToCanvas(screen));
    if (!handler || handler->name.empty() || !handler->GetComponent<Button>() ||
        handler->name.find_first_of(" \t#") != std::string::npos) {
        return nullptr;
    }
    // The name alone has to lead back to this button. If another one has the same name, or
    // something covers the centre, a click by name would land elsewhere, so null is returned and
    // the caller writes coordinates.
    std::optional<Vector2> centre = ButtonScreenPoint(handler->name);
    if (!centre || events.HandlerAt(EventSystem::ScreenToCanvas(*centre)) != handler) {
        return nullptr;
    }
    return handler;
}

}  // namespace

SessionRecorder::~SessionRecorder() {
    Close();
}

SessionRecorder* SessionRecorder::Active() {
    return active;
}

bool SessionRecorder::Open(const std::string& path, const RecordingStart& start, Engine& engine) {
    fd_ = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0 || !WriteAll(fd_, RecordingHeaderText(start))) {
        Log::Error("cannot record the session to " + path + ": " + std::strerror(errno));
        Close();
        return false;
    }
    path_ = path;
    screenWidth_ = start.screenWidth;
    screenHeight_ = start.screenHeight;
    engine_ = &engine;
    focusSubscription_ = Application::focusChanged.Subscribe(
        [this](bool focused) { Note(std::string("focus-change ") + (focused ? "gained" : "lost")); });
    // The loading screen hands over when this machine has made the sounds: the replay hands over then too.
    sceneSubscription_ =
        engine.Scenes().activeSceneChanged.Subscribe([this](const std::string& from, const std::string&) {
            if (from == kLoadingScene) {
                Note("loading-done");
            }
        });
    active = this;
    return true;
}

void SessionRecorder::Close() {
    if (active == this) {
        active = nullptr;
    }
    if (focusSubscription_) {
        Application::focusChanged.Unsubscribe(focusSubscription_);
        focusSubscription_ = 0;
    }
    // The scene event belongs to the engine, which may be gone by now; the focus event is static
    // and needs no such check.
    if (engine_ && sceneSubscription_ && Engine::Exists()) {
        engine_->Scenes().activeSceneChanged.Unsubscribe(sceneSubscription_);
    }
    engine_ = nullptr;
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

void SessionRecorder::Note(const std::string& line) {
    frame_ += line;
    frame_ += '\n';
}

void SessionRecorder::BeginFrame(Engine& engine, double dt) {
    if (followSystemClock_) {
        constexpr double kMostDrift = 0.25;
        // Where the game clock should stand after this frame, in seconds. If that is 100.0 and the
        // system says 100.3, the difference of 0.3 is over the limit and the clock jumps by it; at
        // 100.2 nothing happens. A system clock set back gives a negative jump.
        double expected = double(Clock::UtcNow().UtcTicks()) / DateTime::TicksPerSecond + dt;
        double system = double(SystemWallClock().UtcNow().UtcTicks()) / DateTime::TicksPerSecond;
        if (std::abs(system - expected) > kMostDrift) {
            std::string jump = Real(system - expected, 17);
            Clock::Advance(system - expected);
            Note("advance-clock " + jump);
        }
    }
    if (Screen::width != screenWidth_ || Screen::height != screenHeight_) {
        screenWidth_ = Screen::width;
        screenHeight_ = Screen::height;
        Note("screen " + std::to_string(screenWidth_) + " " + std::to_string(screenHeight_));
    }
    for (const PointerAction& action : engine.GetInput().Queued()) {
        Pointer(engine, action);
    }
}

void SessionRecorder::Pointer(Engine& engine, const PointerAction& pointer) {
    Vector2 screen = pointer.screen;
    PointerAction::Kind action = pointer.kind;
    if (action == PointerAction::Kind::Down) {
        GameObject* button = NamedButtonAt(engine, screen);
        pressedButton_ = button;
        pressedName_ = button ? button->name : "";
        if (button) {
            Note("click " + pressedName_ + " down");
            return;
        }
    } else if (action == PointerAction::Kind::Up) {
        GameObject* pressed = pressedButton_.Get();
        pressedButton_ = nullptr;
        // A release counts as a click only on the button that was pressed. A press on a button and
        // a release beside it give a click down line and then a pointer up line.
        if (pressed && NamedButtonAt(engine, screen) == pressed) {
            Note("click " + pressedName_ + " up");
            return;
        }
    }
    Vector3 world = engine.MainCamera().ScreenToWorldPoint(screen);
    const char* verb = action == PointerAction::Kind::Down   ? "down"
                       : action == PointerAction::Kind::Move ? "move"
                                                             : "up";
    Note(std::string("pointer ") + verb + " " + Real(world.x, 9) + " " + Real(world.y, 9));
}

void SessionRecorder::EndFrame(double dt) {
    // The frame line comes last, so the lines noted before it belong to the frame it ends.
    Note("frame " + Real(dt, 17));
    // After one failed write nothing more is written, so later frames never follow a gap; the
    // lines are still cleared so they don't pile up.
    if (!failed_ && !WriteAll(fd_, frame_)) {
        failed_ = true;
        Log::Error("the recording " + path_ + " could not be written past frame " +
                   std::to_string(Time::frameCount));
    }
    frame_.clear();
}

}  // namespace zx
