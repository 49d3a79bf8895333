// The facade's rewarded videos: network choice, the answer to the caller, load retries and click counting.
#include "core/Log.h"
#include "platform/ads/AdServices.h"
#include "services/ads/API.h"
#include "services/ads/OutsideText.h"

namespace zx {

bool API::IsRewardVideoAdmobAvailable() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

// One network with a video ready is enough. The secondary one is asked when the primary is
// switched off, has nothing loaded or there is no record yet.
bool API::IsRewardVideoAvailable() const {
    if (apiInfoCurrent && apiInfoCurrent->IsUseAdmob && IsRewardVideoAdmobAvailable()) {
        return true;
    }
    return AdServices::Secondary().IsReady("rewardedVideo");
}

// False without a record, so a caller that gets true may dereference apiInfoCurrent. With
// maxClickVideo at 3, counts 0 to 2 pass and 3 stops further requests.
bool API::CanRequestVideo() const {
    return apiInfoCurrent && countClickVideo() < apiInfoCurrent->maxClickVideo;
}

void API::SubscribeRewardedVideo() {
    if (subscribedVideo_ == rewardBasedVideo) {
        return;
    }
    // A record update starts the networks again; the shared object must not answer twice.
    UnsubscribeRewardedVideo();
    if (!rewardBasedVideo) {
        return;
    }
    // The failure event carries a string the handler doesn't take, hence a lambda. Its Ref is
    // tested so that an event arriving after this object is destroyed does nothing.
    Ref<API> self(this);
    PrimaryRewardedVideo& video = *rewardBasedVideo;
    // UnsubscribeRewardedVideo picks these tokens by position, so a change to the order here must
    // be made there too.
    videoSubscriptions_ = {
        video.OnAdLoaded.Subscribe(BindWeak(this, &API::RewardBasedVideo_OnAdLoaded)),
        video.OnAdFailedToLoad.Subscribe([self](const std::string&) {
            if (self) {
                self->HandleRewardBasedVideoFailedToLoad();
            }
        }),
        video.OnAdRewarded.Subscribe(BindWeak(this, &API::HandleRewardBasedVideoRewarded)),
        video.OnAdClosed.Subscribe(BindWeak(this, &API::HandleRewardBasedVideoClosed)),
        video.OnAdLeavingApplication.Subscribe(BindWeak(this, &API::RewardBasedVideo_OnAdLeavingApplication)),
        video.OnAdOpening.Subscribe(BindWeak(this, &API::RewardBasedVideo_OnAdOpening)),
    };
    // Remembered separately, so the old object can still be unsubscribed once rewardBasedVideo
    // points to another.
    subscribedVideo_ = rewardBasedVideo;
}

void API::UnsubscribeRewardedVideo() {
    if (!subscribedVideo_) {
        return;
    }
    PrimaryRewardedVideo& video = *subscribedVideo_;
    video.OnAdLoaded.Unsubscribe(videoSubscriptions_[0]);
    video.OnAdFailedToLoad.Unsubscribe(videoSubscriptions_[1]);
    video.OnAdRewarded.Unsubscribe(videoSubscriptions_[2]);
    video.OnAdClosed.Unsubscribe(videoSubscriptions_[3]);
    video.OnAdLeavingApplication.Unsubscribe(videoSubscriptions_[4]);
    video.OnAdOpening.Unsubscribe(videoSubscriptions_[5]);
    subscribedVideo_.reset();
    videoSubscriptions_.clear();
}

// Dereferences apiInfoCurrent unchecked: the caller must have made sure there is a record.
bool API::IsNetworkAvailableVideo(AdNetworkType type) const {
    switch (type) {
        case AdNetworkType::ADMOB:
            return apiInfoCurrent->IsUseAdmob && IsRewardVideoAdmobAvailable();
        case AdNetworkType::VIREO:
            return apiInfoCurrent->IsUseVireoAds && AdServices::Secondary().IsReady("rewardedVideo");
        default:
            return false;
    }
}

// Call only after IsNetworkAvailableVideo has accepted the type, since that is what guarantees
// rewardBasedVideo is set for ADMOB.
void API::ShowVideo(AdNetworkType type, const std::string& location) {
    IsAdsLeaveApp = true;
    if (type == AdNetworkType::ADMOB) {
        rewardBasedVideo->Show();
    } else {
        ShowRewardedVideoVireo();
    }
    HoldGameUnderAds();
    OnAdShowLogEvent(location, "Video", type == AdNetworkType::ADMOB ? "Admob" : "Vireo");
}

void API::ShowRewardedVideoVireo() {
    AdServices::Secondary().Show("rewardedVideo");
}

// The location is taken by value because the coroutine outlives the caller's string.
// ShowRewardedVideo tests for a full-screen ad again, so the request waits once more if another
// came up first.
Co API::ShowRewardedVideoWhenFree(std::string location, std::function<void(bool)> callback) {
    co_await WaitUntil([] { return !AdServices::FullScreenShown(); });
    ShowRewardedVideo(location, std::move(callback));
}

void API::ShowRewardedVideo(const std::string& location, std::function<void(bool)> callback) {
    if (AdServices::FullScreenShown()) {
        StartCoroutine(ShowRewardedVideoWhenFree(location, std::move(callback)));
        return;
    }
    // Stays set until a reward arrives; a close that finds it still set answers false.
    triggerCompleteMethod = true;
    OnCompleteMethod = callback;
    if (!apiInfoCurrent) {
        if (callback) {
            callback(false);
        }
        return;
    }
    const APIInfo& info = *apiInfoCurrent;
    if (info.IsUseWaterFall) {
        // Each show starts from the front of the list, so its order is the priority.
        for (AdNetworkType type : info.AdNetworkCalls) {
            if (IsNetworkAvailableVideo(type)) {
                ShowVideo(type, location);
                return;
            }
        }
    } else {
        const auto& calls = info.AdNetworkCallNumsVideo;
        // Networks take turns, each for numShow shows. With ADMOB at 2 and VIREO at 1, both ready,
        // the shows go ADMOB, ADMOB, VIREO, then ADMOB again. The bound tries each entry at most
        // once, and an empty list falls through to the false answer.
        for (size_t tries = 0; tries < calls.size(); ++tries) {
            // The position outlives the call, so it may not fit the current list.
            if (curCallNetworkTypeVideo < 0 || static_cast<size_t>(curCallNetworkTypeVideo) >= calls.size()) {
                curCallNetworkTypeVideo = 0;
            }
            const AdNetworkCall& call = calls[curCallNetworkTypeVideo];
            auto passOn = [&] {
                curCallNumVideo = 0;
                curCallNetworkTypeVideo = (curCallNetworkTypeVideo + 1) % static_cast<int32_t>(calls.size());
            };
            if (IsNetworkAvailableVideo(call.type)) {
                ShowVideo(call.type, location);
                if (++curCallNumVideo >= call.numShow) {
                    passOn();
                }
                return;
            }
            // A network without a video loses the rest of its turn.
            passOn();
        }
    }
    if (callback) {
        callback(false);
    }
}

void API::RequestRewardBasedVideo() {
    if (!CanRequestVideo() || !apiInfoCurrent->IsUseAdmob) {
        return;
    }
    if (!rewardBasedVideo || rewardBasedVideo->IsLoaded()) {
        Log::Info("video has loaded");
        return;
    }
    rewardBasedVideo->LoadAd(OutsideText::CleanText(apiInfoCurrent->ID_REWARD));
}

Co API::CompleteMethodRewardedVideo(bool val) {
    co_await NextFrame();
    if (OnCompleteMethod) {
        // The member is emptied before the call, so the callback can ask for another video without
        // its new callback being wiped, and a second completion finds nothing to answer.
        auto answer = std::exchange(OnCompleteMethod, {});
        answer(val);
    }
}

void API::RewardBasedVideo_OnAdLoaded() {
    currentRetryRewardedVideo = 0;
}

void API::HandleRewardBasedVideoFailedToLoad() {
    // With maxRetryCount at 3, the first three failures in a row request again and the fourth
    // doesn't; a successful load restores the full allowance.
    if (currentRetryRewardedVideo < maxRetryCount) {
        ++currentRetryRewardedVideo;
        RequestRewardBasedVideo();
    }
}

void API::HandleRewardBasedVideoRewarded() {
    isOpeningVideo = false;
    // Cleared so that the close following the reward doesn't also answer false.
    triggerCompleteMethod = false;
    RequestRewardBasedVideo();
    StartCoroutine(CompleteMethodRewardedVideo(true));
}

void API::HandleRewardBasedVideoClosed() {
    isOpeningVideo = false;
    RequestRewardBasedVideo();
    if (triggerCompleteMethod) {
        StartCoroutine(CompleteMethodRewardedVideo(false));
    }
}

void API::RewardBasedVideo_OnAdOpening() {
    isOpeningVideo = true;
}

void API::RewardBasedVideo_OnAdLeavingApplication() {
    // Leaving the application counts as a click only while a video is open.
    if (!isOpeningVideo) {
        return;
    }
    IsAdsLeaveApp = true;
    // This count feeds CanRequestVideo, so reaching the limit stops later loads.
    countClickVideo(countClickVideo() + 1);
    OnAdClickLogEvent("Video", "Admob", countClickVideo());
}

}  // namespace zx
