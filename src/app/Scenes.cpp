#include "app/Scenes.h"

#include "app/AdsScene.h"
#include "app/DailyScene.h"
#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "app/PromoScene.h"
#include "app/PrototypeScene.h"

namespace zx {

void RegisterScenes(SceneManager& scenes, const RunOptions& options) {
    SetUpAds(scenes);
    SetUpPromo(scenes, options);
    SetUpDaily(options);
    scenes.Register(std::string(kLoadingScene), [] { BuildLoadingScene(std::string(kHomeScene)); });
    scenes.Register(std::string(kHomeScene), [options] { BuildHomeScene(options); });
    scenes.Register(std::string(kPrototypeScene), [] { BuildPrototypeScene(); });
}

}  // namespace zx
