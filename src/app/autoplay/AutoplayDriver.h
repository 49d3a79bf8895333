// What the campaign bot does to the running game: frames on the game clock, taps and drags through the real
// input path, button clicks by name, and closing any full-screen ad that shows.
#pragma once

#include <functional>
#include <string>

#include "app/automation/CommandSet.h"

namespace zx {

class AutoplayDriver {
  public:
    explicit AutoplayDriver(GameSession& session) : context_(session) {}

    // Game seconds the bot has run so far.
    double Seconds() const { return seconds_; }
    void Frames(int count);
    // Runs frames until `done` holds; false when `timeout` game seconds pass first or the game quits.
    bool WaitUntil(const std::function<bool()>& done, double timeout);

    void Tap(Vector2 screen);
    void Pointer(PointerAction::Kind kind, Vector2 screen);
    // Clicks the screen button of this object name where it is shown; false when it is not on screen.
    bool Click(const std::string& name);
    // The button of this name is on screen.
    bool Shown(const std::string& name) const;
    // Keeps the game's diagnostic log off from the next frame on, even where the game switches it back on
    // as it starts.
    void Quiet() { quiet_ = true; }
    // Ads the bot closed so far.
    int AdsClosed() const { return adsClosed_; }

  private:
    void BeforeFrame();
    void CloseAds();

    ScriptContext context_;
    double seconds_ = 0;
    int adsClosed_ = 0;
    bool closing_ = false;
    bool quiet_ = false;
};

}  // namespace zx
