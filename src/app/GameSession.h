// One run of the game behind either front end: the engine, the user data, the scenes, and the frame step.
#pragma once

#include <memory>

#include "app/RunOptions.h"
#include "app/ServiceHost.h"
#include "app/recording/SessionRecorder.h"
#include "engine/scene/Engine.h"
#include "platform/net/WebTap.h"

namespace zx {

class GameSession {
  public:
    explicit GameSession(const RunOptions& options);
    ~GameSession();

    // Opens the user data, seeds the store and loads the first scene; false when the run cannot start.
    bool Start();
    // One frame of `dt` real seconds; the wall clock of a scripted run moves with it.
    void Frame(double dt);
    // Commits the store, writes the state file, closes everything. False when the state, events, log or
    // recording could not be written in full (each logged).
    bool Finish();

    Engine& GetEngine() { return *engine_; }
    const RunOptions& Options() const { return options_; }

  private:
    void SeedPrefs();
    void RegisterCoreState();
    // False (logged) when the recording cannot be written.
    bool StartRecording();
    void InstallWebTap();

    RunOptions options_;
    ServiceHost services_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SessionRecorder> recorder_;
    std::unique_ptr<WebTap> webTap_;
    // The real time the slowest frame took, and how many took longer than a frame budget of 50 ms.
    double slowestFrameMs_ = 0;
    int framesOver50ms_ = 0;
    bool finished_ = false;
    bool outputsWritten_ = true;
};

}  // namespace zx
