/*
 * Connects the test buttons to the shared API object. Each press looks at API::Ins again, so a
 * button does nothing while there is none. The two show requests pass weakly bound methods as
 * callbacks, and the answer turns on the matching mark.
 */
#include "services/ads/TestAds.h"

#include "services/ads/API.h"

namespace zx {

void TestAds::Start() {
    Ref<TestAds> self(this);
    // A button left unset is skipped, so a screen may carry only some of them.
    auto bind = [](Ref<Button>& button, std::function<void()> action) {
        if (button) {
            button->onClick.Subscribe(std::move(action));
        }
    };
    bind(btnShowBanner, [] {
        if (API::Ins) {
            API::Ins->ShowBanner();
        }
    });
    bind(btnHideBanner, [] {
        if (API::Ins) {
            API::Ins->HideBanner();
        }
    });
    bind(btnShowFull, [self] {
        if (API::Ins) {
            API::Ins->ShowInterstitial("Test", BindWeak(self.Get(), &TestAds::CompleteFull));
        }
    });
    bind(btnShowVideo, [self] {
        if (API::Ins) {
            API::Ins->ShowRewardedVideo("Test", BindWeak(self.Get(), &TestAds::CompleteVideo));
        }
    });
}

void TestAds::CompleteFull() {
    if (completeFull) {
        completeFull->SetActive(true);
    }
}

void TestAds::CompleteVideo(bool complete) {
    Ref<GameObject>& mark = completeVideo[complete ? 0 : 1];
    if (mark) {
        mark->SetActive(true);
    }
}

void TestAds::LoadShowFull() {
    if (API::Ins) {
        API::Ins->RequestInterstitial();
    }
}

}  // namespace zx
