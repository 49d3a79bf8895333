// The loading scene: the logo and a bar that fills as the start-up work is done, then the home scene.
#pragma once

#include <string>

namespace zx {

// How the start-up steps share the frames.
struct LoadingPace {
    // All in the first frame, waiting there for the sound worker and reading nothing ahead: for runs whose
    // frames are not real time (headless, scripts, the bot), which must play the same on every machine.
    bool allInFirstFrame = false;
    // Otherwise each frame runs the steps for up to this much real time (at least one step).
    double frameBudgetSeconds = 0.008;
    // Also read every sound recipe, skeleton and the next level's template, which play would otherwise read
    // when first used.
    bool readAhead = true;
    // A replay hands over in the frame the recorded session did, told by ReleaseLoadingScreen: how soon
    // the steps finish depends on the machine.
    bool handOverWhenReleased = false;
};

// Lets a loading screen that waits for it hand over once its steps are done.
void ReleaseLoadingScreen();

void BuildLoadingScene(const std::string& nextScene, LoadingPace pace);

}  // namespace zx
