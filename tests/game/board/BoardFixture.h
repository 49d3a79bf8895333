// A real engine with the managers, the screens and the board view of the home scene, reading boards and
// skeletons from a data folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/BoardScene.h"
#include "app/ScreensScene.h"
#include "common/RunZorvex.h"
#include "core/DataPath.h"
#include "core/Prefs.h"
#include "core/Random.h"
#include "engine/anim/ParticleBurst.h"
#include "engine/anim/Skeleton.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Input.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "game/board/BoardButton.h"
#include "game/board/BoardButtonGroup.h"
#include "game/board/BoardView.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "platform/analytics/Analytics.h"
#include "testing/ServiceScope.h"
#include "ui/UIController.h"

namespace zx::boardtest {

// One button of a test board: {x, y, numArmy, isStart}; decoration buttons are made with Decor().
inline nlohmann::json Army(float x, float y, int army, bool start = false) {
    // The isStart key is written only when it is true, so an ordinary button reaches the board
    // parser without it.
    nlohmann::json button{{"pos", {x, y}}, {"type", "User"}, {"numArmy", army}};
    if (start) {
        button["isStart"] = true;
    }
    return button;
}
inline nlohmann::json Decor(float x, float y) {
    return {{"pos", {x, y}}, {"type", "Decor"}};
}

// SetUp leaves an empty data folder and running services but no engine. A test writes its board
// files first and then calls Play, which builds the scene and starts the level; the pointer
// helpers and Group() are usable only after that. Every pointer helper also steps one frame, so
// input and time advance together.
class BoardTest : public ::testing::Test {
  protected:
    test::TempDir data;
    std::optional<ServiceScope> services;
    std::unique_ptr<Engine> engine;
    // These four stay null until Play sets them. They point into the current engine's scene, so a
    // copy a test keeps across a second Play is stale.
    GameManager* gm = nullptr;
    SoundController* sound = nullptr;
    UIController* ui = nullptr;
    BoardView* view = nullptr;

    void SetUp() override {
        services.emplace();
        // A fixed seed makes whatever draws from Random repeat from run to run.
        Random::Seed(7);
        std::filesystem::create_directories(data.File("Mode3"));
        std::filesystem::create_directories(data.File("skeletons"));
        SetDataRoot(data.Path());
        // The caches are static and outlive a test, while many tests write the same name, such as
        // Mode3/22.json, so each one starts with them empty.
        Resources::ClearCache();
        SkeletonData::ClearCache();
    }

    void TearDown() override {
        // The engine goes first, while the data root and the services its objects may use still
        // exist; the services, made first in SetUp, go last.
        engine.reset();
        SetDataRoot("");
        Resources::ClearCache();
        SkeletonData::ClearCache();
        services.reset();
    }

    void WriteBoard(int level, int armyBoss, const std::vector<nlohmann::json>& buttons) {
        // The file is named by level alone, so a second board for the same level in one test
        // replaces the first and needs Resources::ClearCache() before the next Play.
        nlohmann::json document{{"armyBoss", armyBoss}, {"buttons", buttons}};
        test::WriteFile(data.File("Mode3/" + std::to_string(level) + ".json"), document.dump());
    }

    // Fighter skeletons whose every animation lasts `seconds`.
    void WriteFighters(float seconds) {
        for (const char* name : {"hero", "boss"}) {
            nlohmann::json animations = nlohmann::json::object();
            for (const char* clip :
                 {"idle", "walk", "win", "die", "attack", "attack 1", "attack 2", "attack 3"}) {
                // Two keys on the root bone, at 0 and at `seconds`, keep the last key in step with
                // the duration.
                animations[clip] = {
                    {"duration", seconds},
                    {"bones", {{"root", {{{"time", 0}, {"x", 0}}, {{"time", seconds}, {"x", 0.1}}}}}}};
            }
            // The brace depth matters: a list of key and value pairs becomes a JSON object, so
            // `bones` and `slots` need one more level to become arrays of one object.
            nlohmann::json skeleton{{"name", name},
                                    {"bones", {{{"name", "root"}}}},
                                    {"slots", {{{"name", "body"}, {"bone", "root"}, {"sprite", "x"}}}},
                                    {"animations", animations}};
            test::WriteFile(data.File(std::string("skeletons/") + name + ".json"), skeleton.dump());
        }
    }

    // Builds the scene's managers, screens and board view, then plays `level` from the main menu.
    void Play(int level) {
        // Resetting first means two engines never exist at once; assigning alone would build the
        // new one before destroying the old.
        engine.reset();
        engine = std::make_unique<Engine>();
        {
            Engine::BuildScope scope(*engine);
            GameObject* canvas = NewObject("Canvas");
            canvas->AddComponent<Canvas>();
            gm = NewObject("GameManager")->AddComponent<GameManager>();
            // The effect image takes no raycasts, so it cannot catch a press meant for a button
            // beneath it.
            gm->effArmy = MakePrefab(
                "EffArmy", [](GameObject& effect) { effect.AddComponent<Image>()->raycastTarget = false; });
            GameObject* soundObject = NewObject("SoundController");
            sound = soundObject->AddComponent<SoundController>();
            // Ids 0 to 37 get an entry, which covers the 12 and 14 counted by the steering tests.
            for (int id = 0; id < 38; ++id) {
                sound->lstSfx.push_back("sfx_" + std::to_string(id));
            }
            sound->lstBgm = {"music_0", "music_1"};
            sound->backgound = soundObject->AddComponent<AudioSource>();
            view = BuildBoardParts(canvas);
            ui = BuildScreens()->GetComponent<UIController>();
        }
        // The new objects get one frame before the level is chosen and the menu's start is called;
        // the frame after BtnStart lets the board come up, so tests can use Group() straight after
        // Play.
        Frames(1);
        gm->curLevel = level;
        // Raises maxLevel where it is too low and never lowers it: at 30, Play(22) leaves 30.
        gm->maxLevel = std::max(gm->maxLevel, level);
        ui->BtnStart();
        Frames(1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Step(1.0 / 60.0);
        }
    }
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.3 s gives 18 frames.
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    BoardButtonGroup* Group() const { return BoardButtonGroup::Ins; }
    BoardButton& Button(int i) const { return *Group()->buttons.at(i).Get(); }

    // Queued input is in screen positions, so the button's canvas centre is converted first.
    Vector2 ScreenOf(int i) const { return EventSystem::CanvasToScreen(Button(i).imgBtn->CanvasCenter()); }
    void Pointer(PointerAction::Kind kind, Vector2 at) {
        // Queue only stores the action; the frame after it is what delivers it.
        engine->GetInput().Queue({kind, at});
        Frames(1);
    }
    void Press(int i) { Pointer(PointerAction::Kind::Down, ScreenOf(i)); }
    void Enter(int i) { Pointer(PointerAction::Kind::Move, ScreenOf(i)); }
    // Onto a bare part of the screen, away from every button.
    void MoveAway() { Pointer(PointerAction::Kind::Move, EventSystem::CanvasToScreen({0, 300})); }
    // Lifts at the last pointer position, so the release itself crosses no other button.
    void Release() { Pointer(PointerAction::Kind::Up, engine->GetInput().Position()); }

    std::vector<int> Path() const {
        std::vector<int> path;
        // Indices come in the order the buttons were chosen, not in board order.
        for (const auto& button : Group()->lstBtnCharChoose) {
            path.push_back(Group()->IndexOf(*button));
        }
        return path;
    }
    std::string ArmyText() const { return view->txtArmyUser->text; }
    float HeroScale() const { return view->user->transform().localScale.x; }
    bool Shown(const Ref<GameObject>& object) const { return object && object->ActiveInHierarchy(); }
    int Plays(int id) const {
        // An id that was never played has no entry and counts as 0.
        auto found = sound->PlayCounts().find(id);
        return found == sound->PlayCounts().end() ? 0 : found->second;
    }
};

}  // namespace zx::boardtest
