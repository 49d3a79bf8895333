#include "app/LoadingScene.h"

#include "app/AdsScene.h"
#include "app/DailyScene.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"

namespace zx {
namespace {

// Shows the logo until the art and sound are ready, then hands over to the next scene.
class LoadingScreen : public Behaviour {
  public:
    std::string nextScene;

    void Start() override { StartCoroutine(LoadNext()); }

  private:
    Co LoadNext() {
        co_await NextFrame();
        Engine::Get().Scenes().LoadScene(nextScene);
    }
};

}  // namespace

void BuildLoadingScene(const std::string& nextScene) {
    BuildAdsParts();
    BuildDailyParts();
    GameObject* canvas = NewObject("LoadingCanvas");
    canvas->AddComponent<Canvas>();
    auto* background = NewObject("Background", canvas)->AddComponent<Image>();
    background->size = {kCanvasWidth, kCanvasHeight};
    background->color = {0.16f, 0.55f, 0.93f, 1};
    auto* logo = NewObject("Logo", canvas)->AddComponent<Image>();
    logo->sprite = "logo_banner";
    logo->size = {900, 420};
    logo->gameObject->transform.localPosition = {0, 200, 0};
    auto* label = NewObject("Loading", canvas)->AddComponent<Text>();
    label->text = "Loading...";
    label->size = {800, 100};
    label->gameObject->transform.localPosition = {0, -400, 0};
    NewObject("Loader")->AddComponent<LoadingScreen>()->nextScene = nextScene;
}

}  // namespace zx
