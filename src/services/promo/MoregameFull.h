// The full-screen promotion view: covers the screen like an interstitial and cycles through the full
// catalogue showing a game's full-screen picture or video; closed by its button, a tap opens the store page.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/UI.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "services/promo/PromoGame.h"

namespace zx {

class MoregameManager;

class MoregameFull : public Behaviour {
  public:
    // Set by the scene's builder.
    bool UseNativeSize = false;
    Ref<RawImage> IconView;
    Ref<GameObject> imgBlack;
    Ref<Text> GameName;
    Ref<Image> platformStore;
    std::vector<std::string> platformStoreSprites;

    std::optional<PromoGame> Infor;
    bool IsLoading = false;
    bool isAutoRandom = false;
    bool _isInited = false;
    std::function<void()> OnClose;

    void Start() override;
    void OnDisable() override;

    void TurnOn(std::function<void()> onClose);
    void LoadMoregame();
    void IAutoChangeGetMore();
    // Waits for the load that makes the catalogue ready, then changes; one wait at a time.
    void DelayGetMore();
    void ApplyMoregameInfor(std::shared_ptr<const Texture2D> texture, float WaitTime);
    Co WaitChange(float WaitTime);
    void OnClickClose();
    void OnClick();

  private:
    void StopWaitingForCatalogue();
    Ref<MoregameManager> catalogueSource_;
    int catalogueWait_ = 0;  // the subscription while waiting, else 0
    RoutineId change_ = 0;
};

}  // namespace zx
