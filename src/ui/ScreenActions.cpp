// Small actions every screen of UIController uses.
#include "ui/ScreenActions.h"

#include "engine/anim/Skeleton.h"
#include "engine/canvas/UI.h"
#include "game/progress/GameManager.h"
#include "game/progress/SoundController.h"
#include "services/ads/API.h"

namespace zx::screens {

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) {
        label->text = text;
    }
}

void SetSprite(const Ref<Image>& image, const std::string& sprite) {
    if (image) {
        image->sprite = sprite;
    }
}

SoundController* Sound() {
    return SoundController::Ins;
}

void PlaySound(int id) {
    if (Sound()) {
        Sound()->PlaySound(id, 1);
    }
}

void PlayBanner(const Ref<SkeletonAnimation>& view) {
    if (!view) {
        return;
    }
    auto entry = view->SetAnimation(0, "pop up", false);
    // With no entry there is nothing to wait for, so "idle" is not started either.
    if (!entry) {
        return;
    }
    // The handler runs later, when "pop up" ends, so it checks the view again before using it.
    entry->Complete = [view](TrackEntry&) {
        if (view) {
            view->SetAnimation(0, "idle", true);
        }
    };
}

// `then` is either handed to the ad or called before this returns. It must not be empty, since
// calling an empty std::function throws.
void AfterInterstitial(std::function<void()> then) {
    if (API::Ins && API::Ins->IsInterstitialAvailable()) {
        API::Ins->ShowInterstitial("", then);
        return;
    }
    then();
}

// With no video ready the tap does nothing, and a video left unearned drops `onReward`. The
// callback is moved into the lambda because it may be needed after this call has returned.
void AfterRewardedVideo(std::function<void()> onReward) {
    if (!API::Ins || !API::Ins->IsRewardVideoAvailable()) {
        return;
    }
    API::Ins->ShowRewardedVideo("", [onReward = std::move(onReward)](bool earned) {
        if (earned) {
            onReward();
        }
    });
}

void LoadCurrentLevel() {
    if (GameManager::Ins) {
        GameManager::Ins->LoadLevel(GameManager::Ins->curLevel);
    }
}

}  // namespace zx::screens
