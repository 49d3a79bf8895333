// Writes a session as a script that replays it: the header of what it started from, then, frame by frame,
// what reached the game from outside (pointer, focus, window size, ad actions, clock jumps, web answers)
// and the real length of the frame. Each frame goes to the file as it ends, so a crash loses none.
#pragma once

#include <string>

#include "app/recording/RecordingHeader.h"
#include "core/Event.h"
#include "engine/canvas/Input.h"
#include "engine/scene/Object.h"

namespace zx {

class Engine;
class GameObject;

class SessionRecorder {
  public:
    SessionRecorder() = default;
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Starts the file with the header and becomes the active recorder; false (logged) when the file cannot
    // be written.
    bool Open(const std::string& path, const RecordingStart& start, Engine& engine);
    // The game's wall clock moves with the frames; a run that plays against the real one keeps it within
    // a quarter of a second of the system clock, each correction written as a clock jump.
    void FollowSystemClock() { followSystemClock_ = true; }
    // Before each frame of `dt` seconds: takes in what the frame is about to get.
    void BeginFrame(Engine& engine, double dt);
    // After it: writes the frame, `dt` its real length.
    void EndFrame(double dt);
    // A line for the frame under way (or the next one, between frames).
    void Note(const std::string& line);

    // A frame could not be written: the recording ends before the session did.
    bool Failed() const { return failed_; }

    // The recorder of the running session, or null.
    static SessionRecorder* Active();

  private:
    void Pointer(Engine& engine, const PointerAction& action);
    void Close();

    std::string path_;
    int fd_ = -1;
    std::string frame_;  // the lines of the frame being recorded
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    // The named button a press went down on, written as a click on it.
    std::string pressedName_;
    Ref<GameObject> pressedButton_;
    Event<bool>::Id focusSubscription_ = 0;
    Engine* engine_ = nullptr;
    int sceneSubscription_ = 0;
    bool failed_ = false;
    bool followSystemClock_ = false;
};

}  // namespace zx
