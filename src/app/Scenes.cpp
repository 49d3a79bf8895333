#include "app/Scenes.h"

#include "app/AdsScene.h"
#include "app/HomeScene.h"
#include "app/LoadingScene.h"
#include "app/PrototypeScene.h"

namespace zx {

void RegisterScenes(SceneManager& scenes, const RunOptions& options) {
    SetUpAds(scenes);
    scenes.Register(std::string(kLoadingScene), [] { BuildLoadingScene(std::string(kHomeScene)); });
    scenes.Register(std::string(kHomeScene), [options] { BuildHomeScene(options); });
    scenes.Register(std::string(kPrototypeScene), [] { BuildPrototypeScene(); });
}

}  // namespace zx
