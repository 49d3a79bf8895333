#include "app/LoadingScene.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/AdsScene.h"
#include "app/BoardScene.h"
#include "app/DailyScene.h"
#include "app/LoadingSteps.h"
#include "app/RouteScene.h"
#include "app/Scenes.h"
#include "app/ZoneScene.h"
#include "app/automation/StateDump.h"
#include "core/DataPath.h"
#include "core/Prefs.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioRecipe.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "game/progress/GameManager.h"

namespace zx {
namespace {

constexpr Vector2 kBarSize = {760, 44};
constexpr float kBarY = -300;

// What the screen showed: the percent each time it changed, for how many frames it was up, the frame its
// last step finished and the frame at whose end the next scene took over.
struct LoadingRecord {
    int steps = 0;
    std::vector<int> shown;
    int frames = 0;
    int64_t fullAt = -1;
    int64_t handedOverAt = -1;
};

// The names of the packaged files of one kind: data/FOLDER/NAME.json, sorted.
std::vector<std::string> DataFiles(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(DataPath(folder), failed)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Every sound made (synthesised on the desktop's worker). With `readAhead`, also every sound's recipe and
// every skeleton read and the template of the level Play will start made, which would otherwise be read
// when first used, in the middle of play.
LoadingSteps StartUpSteps(bool readAhead) {
    LoadingSteps steps;
    for (const std::string& clip : DataFiles("sound")) {
        steps.Add([clip, readAhead] {
            if (readAhead) {
                AudioRecipe::Load(clip);
            }
            return !Audio::Backend().Making(clip);
        });
    }
    if (!readAhead) {
        return steps;
    }
    for (const std::string& skeleton : DataFiles("skeletons")) {
        steps.Add([skeleton] {
            SkeletonData::Load(skeleton);
            return true;
        });
    }
    int level = Prefs::GetInt(GameManager::LvPref, 1);
    std::string path = GameManager::IsBoardLevel(level) ? "Mode3/" + std::to_string(level)
                                                        : "Map/Level" + std::to_string(level);
    if (std::filesystem::exists(DataPath(path + ".json"))) {
        steps.Add([path] {
            Resources::LoadPrefab(path);
            return true;
        });
    }
    return steps;
}

bool& Released() {
    static bool released = false;
    return released;
}

// Runs the start-up steps between frames, shows how many are done, and hands over to the next scene on
// the frame the last one finishes.
class LoadingScreen : public Behaviour {
  public:
    std::string nextScene;
    LoadingPace pace;
    Ref<Image> bar;
    Ref<Text> label;
    std::shared_ptr<LoadingRecord> record;

    void Start() override {
        steps_ = StartUpSteps(pace.readAhead);
        record->steps = steps_.Total();
    }

    void Update() override {
        if (left_) {
            return;
        }
        if (pace.allInFirstFrame) {
            steps_.Finish();
        } else {
            steps_.Run(pace.frameBudgetSeconds);
        }
        Show(steps_.Percent());
        if (steps_.Finished() && (!pace.handOverWhenReleased || Released())) {
            left_ = true;
            record->fullAt = Time::frameCount;
            Engine::Get().Scenes().LoadScene(nextScene);
        }
    }

  private:
    void Show(int percent) {
        if (bar) {
            bar->fillAmount =
                static_cast<float>(steps_.Done()) / static_cast<float>(std::max(1, steps_.Total()));
        }
        if (label) {
            label->text = "Loading... " + std::to_string(percent) + "%";
        }
        ++record->frames;
        if (record->shown.empty() || record->shown.back() != percent) {
            record->shown.push_back(percent);
        }
    }

    LoadingSteps steps_;
    bool left_ = false;
};

}  // namespace

void ReleaseLoadingScreen() {
    Released() = true;
}

void BuildLoadingScene(const std::string& nextScene, LoadingPace pace) {
    Released() = false;
    BuildAdsParts();
    BuildDailyParts();
    // The level Play will start is read here, so its loaders must be in place.
    RegisterRouteLoaders();
    RegisterZoneLoader();
    RegisterBoardLoader();
    GameObject* canvas = NewObject("LoadingCanvas");
    canvas->AddComponent<Canvas>();
    auto* background = NewObject("Background", canvas)->AddComponent<Image>();
    background->size = {kCanvasWidth, kCanvasHeight};
    background->color = {0.16f, 0.55f, 0.93f, 1};
    auto* logo = NewObject("Logo", canvas)->AddComponent<Image>();
    logo->sprite = "logo_banner";
    logo->size = {900, 420};
    logo->gameObject->transform.localPosition = {0, 200, 0};
    auto* track = NewObject("LoadingTrack", canvas)->AddComponent<Image>();
    track->size = kBarSize;
    track->color = {0.05f, 0.2f, 0.45f, 0.85f};
    track->gameObject->transform.localPosition = {0, kBarY, 0};
    auto* bar = NewObject("LoadingBar", canvas)->AddComponent<Image>();
    bar->size = {kBarSize.x - 12, kBarSize.y - 12};
    bar->color = {1, 0.84f, 0.25f, 1};
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillAmount = 0;
    bar->gameObject->transform.localPosition = {0, kBarY, 0};
    auto* label = NewObject("Loading", canvas)->AddComponent<Text>();
    label->text = "Loading... 0%";
    label->size = {800, 100};
    label->gameObject->transform.localPosition = {0, -400, 0};

    auto record = std::make_shared<LoadingRecord>();
    StateDump::Register("loading", [record] {
        return nlohmann::json{{"steps", record->steps},
                              {"shown", record->shown},
                              {"frames", record->frames},
                              {"fullAt", record->fullAt},
                              {"handedOverAt", record->handedOverAt}};
    });
    Engine::Get().Scenes().activeSceneChanged.Subscribe(
        [record](const std::string& from, const std::string&) {
            if (from == kLoadingScene && record->handedOverAt < 0) {
                record->handedOverAt = Time::frameCount;
            }
        });
    auto* screen = NewObject("Loader")->AddComponent<LoadingScreen>();
    screen->nextScene = nextScene;
    screen->pace = pace;
    screen->bar = bar;
    screen->label = label;
    screen->record = record;
}

}  // namespace zx
