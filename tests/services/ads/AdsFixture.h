// A test world for the ads facade: an engine, fake ad networks, remote services and device, a fake clock,
// and the log lines and analytics events the facade produced.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "core/SteppedWallClock.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneManager.h"
#include "platform/ads/AdServices.h"
#include "platform/analytics/Analytics.h"
#include "services/ads/API.h"
#include "testing/DeviceFake.h"
#include "testing/FakePrimaryAdNetwork.h"
#include "testing/FakeRemoteSettings.h"
#include "testing/FakeSecondaryAdNetwork.h"
#include "testing/RemoteConfigFake.h"
#include "testing/ServiceScope.h"

namespace zx::test {

// Both networks on, waterfall primary then secondary, no pacing gap so every show request may show.
inline APIInfo BothNetworks() {
    APIInfo info;
    info.IsUseAdmob = true;
    info.ID_APP = "app-1";
    info.ID_BANNER = "banner-1";
    info.ID_FULL = "full-1";
    info.ID_REWARD = "reward-1";
    info.IsUseVireoAds = true;
    info.VIREO_ID = "game-1";
    info.AdNetworkCalls = {AdNetworkType::ADMOB, AdNetworkType::VIREO};
    info.AdNetworkCallNumsFull = {{AdNetworkType::ADMOB, 1}, {AdNetworkType::VIREO, 1}};
    info.AdNetworkCallNumsVideo = {{AdNetworkType::ADMOB, 1}, {AdNetworkType::VIREO, 1}};
    info.timeInterstitial = 0;
    return info;
}

class AdsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services.emplace();
        services->UseClock(DateTime(2024, 5, 1, 9, 30, 0, 0, DateTimeKind::Utc), 7 * 60);
        services->CaptureLog(logLines);
        InstallServices();
        engine = std::make_unique<Engine>();
    }

    void TearDown() override {
        engine.reset();
        services.reset();
    }

    void InstallServices() {
        services->InstallFakes();
        primary = services->primary;
        secondary = services->secondary;
        remoteConfig = services->remoteConfig;
        remoteSettings = services->remoteSettings;
        device = services->device;
    }

    // A new run of the application: a fresh engine and networks, the same preference store.
    void Relaunch() {
        engine.reset();
        InstallServices();
        logLines.clear();
        Analytics::ClearHistory();
        engine = std::make_unique<Engine>();
    }

    // The facade as a scene would build it: fields set before it wakes.
    API* MakeApi(const APIInfo& record = BothNetworks(), const std::function<void(API&)>& setup = {}) {
        Engine::BuildScope scope(*engine);
        GameObject* object = NewObject("API");
        API* api = object->AddComponent<API>();
        api->homeScene = "home";
        api->apiAndroidInfo = record;
        if (setup) {
            setup(*api);
        }
        return api;
    }

    // The facade started and its networks initialised (branch C, online).
    API* StartedApi(const APIInfo& record = BothNetworks(), const std::function<void(API&)>& setup = {}) {
        API* api = MakeApi(record, setup);
        Frames(3);
        EXPECT_TRUE(api->IsAdsInited);
        return api;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine->Step(1.0 / 60);
        }
    }

    // Game seconds pass, in whole frames.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    int LogCount(const std::string& line) const {
        return static_cast<int>(std::count(logLines.begin(), logLines.end(), line));
    }

    std::vector<std::string> EventNames(const std::string& dest = "analytics") const {
        std::vector<std::string> names;
        for (const auto& record : Analytics::History()) {
            if (record.dest == dest) {
                names.push_back(record.name);
            }
        }
        return names;
    }

    int EventCount(const std::string& name) const {
        auto names = EventNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    // Loads whatever the facade asked the primary network for.
    void FillPrimary() {
        if (auto* ad = primary->LastInterstitial(); ad && !ad->loaded && !ad->destroyed) {
            ad->CompleteLoad(true);
        }
        if (!primary->rewarded->loaded && !primary->rewarded->loadRequests.empty()) {
            primary->rewarded->CompleteLoad(true);
        }
    }

    // Made first and ended last, around the engine.
    std::optional<ServiceScope> services;
    std::unique_ptr<Engine> engine;
    FakePrimaryAdNetwork* primary = nullptr;
    FakeSecondaryAdNetwork* secondary = nullptr;
    RemoteConfigFake* remoteConfig = nullptr;
    FakeRemoteSettings* remoteSettings = nullptr;
    DeviceFake* device = nullptr;
    std::vector<std::string> logLines;
};

}  // namespace zx::test
