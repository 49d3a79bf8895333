#include "app/Scenes.h"

#include "app/AdsScene.h"
#include "app/DailyScene.h"
#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "app/PromoScene.h"
#include "app/PrototypeScene.h"

namespace zx {
namespace {

// Half a frame at 60 Hz.
constexpr double kWindowFrameBudget = 0.008;
constexpr double kNoFrameBudget = 1e9;

}  // namespace

void RegisterScenes(SceneManager& scenes, const RunOptions& options) {
    SetUpAds(scenes);
    SetUpPromo(scenes, options);
    SetUpDaily(options);
    // A window keeps its frames smooth while loading; a headless run has no frames to keep smooth and
    // does it all in its first frame, so its runs stay the same from machine to machine.
    double loadingBudget = options.headless ? kNoFrameBudget : kWindowFrameBudget;
    scenes.Register(std::string(kLoadingScene),
                    [loadingBudget] { BuildLoadingScene(std::string(kHomeScene), loadingBudget); });
    scenes.Register(std::string(kHomeScene), [options] { BuildHomeScene(options); });
    scenes.Register(std::string(kPrototypeScene), [] { BuildPrototypeScene(); });
}

}  // namespace zx
