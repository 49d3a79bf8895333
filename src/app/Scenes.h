// The game's scenes: a short loading scene, then the home scene where the whole game lives.
#pragma once

#include <string_view>

#include "app/LoadingScene.h"
#include "app/RunOptions.h"
#include "engine/scene/SceneManager.h"

namespace zx {

inline constexpr std::string_view kLoadingScene = "loading";
inline constexpr std::string_view kHomeScene = "home";

// How the loading screen shares its work among the frames of this run.
LoadingPace LoadingPaceFor(const RunOptions& options);
void RegisterScenes(SceneManager& scenes, const RunOptions& options);

}  // namespace zx
