// The cross-promotion and store part of the app: this run's picture decoder, video players, review
// service and device from the settings file; the promotion manager with its full-screen views, the review
// prompt and the share note (all lasting across scenes); the small view on the main menu; the "promo" state
// section and commands.
//
// Settings file members (all optional):
//   "promo": { "enabled", "sheetHost" (a host, or http://127.0.0.1:PORT for a local server), "sheetKey",
//              "gridId", "sheetTimeout", "mediaTimeout", "sheetMaxBytes", "pictureMaxBytes",
//              "pictureMaxSide", "maxPictureFetches", "videoMaxBytes", "cacheMaxBytes",
//              "videoPlayer": "ffmpeg" | "fake" | "none", "fakePrepareAfter", "fakeLength" }
//   "store":  { "host", "packageId", "developerId", "installed": [package ids of games on this machine] }
//   "review": { "succeed", "latency" }
// A headless run's video player defaults to the fake one and its device records the addresses it is asked
// to open instead of opening them. With "none" (the browser's default) the views show the games' pictures
// and no video is downloaded.
#pragma once

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace zx {

// Once per run, before the first scene.
void SetUpPromo(SceneManager& scenes, const RunOptions& options);
// The video player of the promotion views when the settings do not name one.
std::string DefaultVideoPlayer(const RunOptions& options);
// In the home scene's builder, after the screens: the lasting parts once, and the main menu's small view.
void BuildPromoParts(GameObject* panelMain);

nlohmann::json PromoState();

}  // namespace zx
