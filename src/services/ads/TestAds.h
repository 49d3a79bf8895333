// The ad test screen: buttons that show and hide the banner and show an interstitial or a rewarded video,
// and marks that show how each show was answered.
#pragma once

#include <array>

#include "engine/canvas/UI.h"
#include "engine/scene/GameObject.h"

namespace zx {

class TestAds : public Behaviour {
  public:
    Ref<Button> btnShowBanner;
    Ref<Button> btnHideBanner;
    Ref<Button> btnShowFull;
    Ref<Button> btnShowVideo;
    // Entry 0 shows for an earned reward, entry 1 for none.
    std::array<Ref<GameObject>, 2> completeVideo;
    Ref<GameObject> completeFull;

    void Start() override;

    void CompleteFull();
    void CompleteVideo(bool complete);
    void LoadShowFull();
};

}  // namespace zx
