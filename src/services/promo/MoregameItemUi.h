// A small promotion view inside a screen: cycles through the small catalogue one game at a time, showing
// its icon or its video and its name; a tap opens the game's store page.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/canvas/UI.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "services/promo/MoregameVideoItem.h"
#include "services/promo/PromoGame.h"

namespace zx {

class MoregameManager;

class MoregameItemUi : public Behaviour {
  public:
    // Set by the scene's builder.
    bool UseNativeSize = false;
    Ref<RawImage> IconView;
    Ref<GameObject> CloseButton;
    Ref<Text> GameName;  // its parent is the name plate

    std::optional<PromoGame> Infor;
    std::shared_ptr<MoregameVideoItem> videoItem;
    bool IsLoading = false;
    bool isAutoRandom = false;
    bool _isInited = false;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void LoadMoregame();
    void IAutoChangeGetMore();
    // Waits for the load that makes the catalogue ready, then changes; one wait at a time.
    void DelayGetMore();
    void ApplyMoregameInfor(std::shared_ptr<const Texture2D> texture);
    void ApplyMoregameInfor(std::shared_ptr<MoregameVideoItem> item, float WaitTime);
    Co WaitChange(float WaitTime);
    void OnClickClose();
    void OnClick();

    // Whether the view shows a game now (its picture or video is up).
    bool IsShowing() const;

  private:
    void StopWaitingForCatalogue();
    Ref<MoregameManager> catalogueSource_;
    int catalogueWait_ = 0;  // the subscription while waiting, else 0
    void ShowParts(bool shown);
    void BeginChange(float waitTime);

    RoutineId change_ = 0;
};

}  // namespace zx
