// Small actions every screen of UIController uses: showing objects, setting labels and pictures, sounds, the
// banner animation of a screen's logo, and the ad steps in front of a level change.
#pragma once

#include <functional>
#include <string>

#include "core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace zx {

class Image;
class SkeletonAnimation;
class SoundController;
class Text;

namespace screens {

inline constexpr double kFadeSeconds = 0.5;
inline constexpr Color kClear{0, 0, 0, 0};
// A backdrop's start and end when it fades in and out: white with no cover, so the fade only changes how
// much shows and never passes through grey.
inline constexpr Color kFadedOut{1, 1, 1, 0};

void Show(const Ref<GameObject>& object, bool shown);
void SetText(const Ref<Text>& label, const std::string& text);
void SetSprite(const Ref<Image>& image, const std::string& sprite);
SoundController* Sound();
void PlaySound(int id);
// "pop up" once, then "idle" for as long as the view lives.
void PlayBanner(const Ref<SkeletonAnimation>& view);
// Runs `then` after an interstitial when one is ready, otherwise at once.
void AfterInterstitial(std::function<void()> then);
// Runs `onReward` only when a rewarded video was shown and earned.
void AfterRewardedVideo(std::function<void()> onReward);
// The level to play as the counters stand, after any advance.
void LoadCurrentLevel();

}  // namespace screens
}  // namespace zx
