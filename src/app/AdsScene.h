// The ads part of the app: this run's ad networks, remote settings and device from the settings file,
// the facade object, the ad test scene and the "ads" state section.
//
// Settings file members (all optional):
//   "ads": { "homeScene", "isStartBanner", "isAutoLoadInterstitial", "isUsingVireoRemoteConfig",
//            "isUsingFirebaseRemoteConfig", "enableLog", "storeHost", "developerId", "moreGameId",
//            "player" (both networks), "record": { ad settings record members over the build's record },
//            "primary" / "secondary": { "supported", "fill", "loadLatency", "initLatency", "player",
//                                      "adLength", "closeAfter", "seed" } }
//   "remoteConfig", "remoteSettings": { "url", "timeout" }   (no url: off)
//   "device": { "connectivity": "auto" | "none" | "carrier" | "lan" }
// A headless run's simulated player defaults to "watch" (each ad plays its length and ends by itself, so
// scripts without ad lines go on) and its connectivity to "lan"; a window's player defaults to "wait" (the
// person at the window closes the ad) and its connectivity to "auto".
#pragma once

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "engine/scene/SceneManager.h"
#include "services/ads/APIInfo.h"

namespace zx {

inline constexpr const char* kTestAdsScene = "test-ads";

// Once per run, before the engine: this run's device, remote configuration and settings, and ad networks.
void InstallAdServices(const RunOptions& options);
// How the simulated player treats a full-screen ad when the settings do not say.
std::string DefaultAdPlayer(const RunOptions& options);
// After the engine has gone: the null services again, the networks last installed first.
void EndAdServices();
// Once per run, before the first scene: registers the test scene and the state.
void SetUpAds(SceneManager& scenes);
// In a scene's builder: the facade object (a later one destroys itself, the first lives on).
void BuildAdsParts();

// The build's ad settings record with the settings file's "ads.record" members laid over it.
APIInfo BuildRecord(const nlohmann::json& adsSettings);
nlohmann::json AdsState();

}  // namespace zx
