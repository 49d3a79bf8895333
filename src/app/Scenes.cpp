#include "app/Scenes.h"

#include "app/AdsScene.h"
#include "app/DailyScene.h"
#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "app/PromoScene.h"
#include "app/PrototypeScene.h"
#include "core/Threads.h"

namespace zx {

LoadingPace LoadingPaceFor(const RunOptions& options) {
    // A player's window shows the bar filling while the sounds are made; a run on fixed frames (headless,
    // a script, the bot) does it all in its first frame, so it plays the same from machine to machine. Only
    // where a worker makes the sounds: without threads they are made between frames.
    LoadingPace pace;
    pace.allInFirstFrame =
        kCanStartThreads && (options.headless || !options.script.empty() || options.autoplay.has_value());
    // A run on fixed frames reads nothing ahead: its first frame stays as light as the frames after. A
    // replay reads what its recording did.
    pace.readAhead = options.recordedReadAhead.value_or(!pace.allInFirstFrame);
    pace.handOverWhenReleased = options.replay;
    return pace;
}

void RegisterScenes(SceneManager& scenes, const RunOptions& options) {
    SetUpAds(scenes);
    SetUpPromo(scenes, options);
    SetUpDaily(options);
    LoadingPace pace = LoadingPaceFor(options);
    scenes.Register(std::string(kLoadingScene), [pace] { BuildLoadingScene(std::string(kHomeScene), pace); });
    scenes.Register(std::string(kHomeScene), [options] { BuildHomeScene(options); });
    scenes.Register(std::string(kPrototypeScene), [] { BuildPrototypeScene(); });
}

}  // namespace zx
