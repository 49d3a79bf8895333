// A live engine with the managers the screens talk to and the screens built, stepped at 60 frames a second.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ScreensScene.h"
#include "core/Clock.h"
#include "core/Prefs.h"
#include "core/SteppedWallClock.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/Input.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Engine.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "platform/ads/AdServices.h"
#include "platform/analytics/Analytics.h"
#include "services/ads/API.h"
#include "testing/DeviceFake.h"
#include "testing/FakePrimaryAdNetwork.h"
#include "testing/FakeRemoteSettings.h"
#include "testing/FakeSecondaryAdNetwork.h"
#include "testing/RemoteConfigFake.h"
#include "testing/ServiceScope.h"
#include "ui/LevelSelector.h"
#include "ui/UIController.h"

namespace zx::test {

class ScreensTest : public ::testing::Test {
  protected:
    std::optional<ServiceScope> services;
    std::unique_ptr<Engine> engine;
    GameManager* gm = nullptr;
    SoundController* sound = nullptr;
    UIController* ui = nullptr;
    LevelSelector* selector = nullptr;
    FakePrimaryAdNetwork* primary = nullptr;
    APIInfo adsRecord;
    bool adsWanted = false;

    // The wall clock stands still, so lives neither come back nor count down unless a test moves it.
    void SetUp() override {
        services.emplace();
        services->UseClock(DateTime(2024, 6, 1, 12, 0, 0, 0, DateTimeKind::Utc));
    }

    void TearDown() override {
        engine.reset();
        services.reset();
    }

    // Fake ad networks behind the facade, so rewarded videos and interstitials can be filled and answered.
    void UseAds() {
        services->InstallFakes();
        primary = services->primary;
        adsRecord.IsUseAdmob = true;
        adsRecord.ID_APP = "app-1";
        adsRecord.ID_FULL = "full-1";
        adsRecord.ID_REWARD = "reward-1";
        adsRecord.AdNetworkCalls = {AdNetworkType::ADMOB};
        adsRecord.AdNetworkCallNumsFull = {{AdNetworkType::ADMOB, 1}};
        adsRecord.AdNetworkCallNumsVideo = {{AdNetworkType::ADMOB, 1}};
        adsRecord.timeInterstitial = 0;
        adsWanted = true;
    }

    // Completes the loads the facade asked the primary network for.
    void FillRewarded() {
        if (!primary->rewarded->loaded && !primary->rewarded->loadRequests.empty()) {
            primary->rewarded->CompleteLoad(true);
        }
    }
    void FillInterstitial() {
        if (auto* ad = primary->LastInterstitial(); ad && !ad->loaded && !ad->destroyed) {
            ad->CompleteLoad(true);
        }
    }

    // The player watches the video showing now to its end (or closes it early), and the answer arrives.
    void FinishVideo(bool rewarded) {
        if (rewarded) {
            primary->rewarded->Reward();
        }
        primary->rewarded->Close();
        Frames(2);
    }

    // Seeds the store, builds managers and screens, and runs the first frame (the main menu opens).
    void Build(const std::vector<std::pair<std::string, int>>& prefs = {}, int limitLevel = 60) {
        for (const auto& [key, value] : prefs) {
            Prefs::SetInt(key, value);
        }
        engine = std::make_unique<Engine>();
        {
            Engine::BuildScope scope(*engine);
            GameObject* managers = NewObject("GameManager");
            gm = managers->AddComponent<GameManager>();
            gm->limitLevel = limitLevel;
            GameObject* soundObject = NewObject("SoundController");
            sound = soundObject->AddComponent<SoundController>();
            for (int id = 0; id < 38; ++id) {
                sound->lstSfx.push_back("sfx_" + std::to_string(id));
            }
            sound->lstBgm = {"music_0", "music_1"};
            sound->backgound = soundObject->AddComponent<AudioSource>();
            API* api = NewObject("API")->AddComponent<API>();
            if (adsWanted) {
                api->apiAndroidInfo = adsRecord;
            }
            GameObject* screens = BuildScreens();
            ui = screens->GetComponent<UIController>();
            selector = screens->GetComponentInChildren<LevelSelector>(true);
        }
        Frames(adsWanted ? 3 : 1);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Step(1.0 / 60.0);
        }
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Presses and releases at the centre of the named button through the real pointer path, one frame each,
    // so a button covered by another element is not reached; false when no such button is on screen.
    bool Click(const std::string& name) {
        for (const auto& root : engine->Roots()) {
            for (Button* button : root->GetComponentsInChildren<Button>()) {
                auto* graphic = button->gameObject->GetComponent<Graphic>();
                if (button->gameObject->name != name || !graphic) {
                    continue;
                }
                Vector2 at = EventSystem::CanvasToScreen(graphic->CanvasCenter());
                engine->GetInput().Queue({PointerAction::Kind::Down, at});
                Frames(1);
                engine->GetInput().Queue({PointerAction::Kind::Up, at});
                Frames(1);
                return true;
            }
        }
        return false;
    }

    bool Shown(const Ref<GameObject>& object) const { return object && object->ActiveInHierarchy(); }
    int StoredCoins() const { return Prefs::GetInt("Coin", 0); }
    int Plays(int soundId) const {
        auto found = sound->PlayCounts().find(soundId);
        return found == sound->PlayCounts().end() ? 0 : found->second;
    }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const auto& record : Analytics::History()) {
            if (record.dest == "analytics") {
                names.push_back(record.name);
            }
        }
        return names;
    }
    bool Logged(const std::string& name) const {
        auto names = EventNames();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // A win reported by the mode, with the background fade run to its end.
    void Win() {
        ui->ShowWin();
        Seconds(0.6);
    }
};

}  // namespace zx::test
