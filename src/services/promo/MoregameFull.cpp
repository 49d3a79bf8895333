/*
 * Runs the full-screen view's cycle: wait for the full catalogue, ask MoregameManager for a game,
 * show it, and ask again when its time is up. The manager writes Infor and hands a texture back
 * through ApplyMoregameInfor, which starts the timer for the next change. IsLoading keeps
 * LoadMoregame from starting a second request while one is pending. Disabling the view ends its
 * timer and its catalogue wait and clears that flag.
 */
#include "services/promo/MoregameFull.h"

#include <algorithm>
#include <cctype>

#include "core/Log.h"
#include "services/promo/MoregameManager.h"
#include "services/promo/PromoSheet.h"

namespace zx {
namespace {

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void MoregameFull::Start() {
    _isInited = true;
    if (platformStore && !platformStoreSprites.empty()) {
        platformStore->sprite = platformStoreSprites.front();
    }
    LoadMoregame();
}

void MoregameFull::OnDisable() {
    StopAllCoroutines();
    StopWaitingForCatalogue();
    IsLoading = false;
}

void MoregameFull::TurnOn(std::function<void()> onClose) {
    Log::Info("TurnOnShowFull");
    gameObject->SetActive(true);
    OnClose = std::move(onClose);
    if (IconView) {
        IconView->gameObject->SetActive(false);
    }
    if (imgBlack) {
        imgBlack->SetActive(false);
    }
    // On the first activation Start has not run yet and does the load itself; later activations
    // load from here, since Start runs once.
    if (_isInited) {
        LoadMoregame();
    }
}

void MoregameFull::LoadMoregame() {
    if (!MoregameManager::Ins || IsLoading) {
        return;
    }
    if (MoregameManager::Ins->IsFullCatalogueReady()) {
        IAutoChangeGetMore();
    } else {
        DelayGetMore();
    }
}

void MoregameFull::IAutoChangeGetMore() {
    Log::Info("Change");
    if (MoregameManager::Ins) {
        MoregameManager::Ins->GetGame(*this);
    }
}

void MoregameFull::DelayGetMore() {
    if (catalogueWait_ || !MoregameManager::Ins) {
        return;
    }
    Ref<MoregameFull> self(this);
    // Kept so that the unsubscribe goes to the manager that issued the id, even if Ins has changed
    // by then.
    catalogueSource_ = MoregameManager::Ins;
    catalogueWait_ = MoregameManager::Ins->onFullCatalogueLoaded.Subscribe([self](const MoregameInfors&) {
        if (self) {
            // Unsubscribing first makes the wait one-shot; a later load of the catalogue does not
            // trigger an extra change.
            self->StopWaitingForCatalogue();
            self->IAutoChangeGetMore();
        }
    });
}

void MoregameFull::StopWaitingForCatalogue() {
    if (catalogueWait_ && catalogueSource_) {
        catalogueSource_->onFullCatalogueLoaded.Unsubscribe(catalogueWait_);
    }
    catalogueWait_ = 0;
}

// Picture requests run on the manager, so one can finish after this view has closed; the active
// check drops it then.
void MoregameFull::ApplyMoregameInfor(std::shared_ptr<const Texture2D> texture, float WaitTime) {
    if (!gameObject->ActiveInHierarchy() || !Infor) {
        return;
    }
    Log::Info("ApplyChange");
    IsLoading = false;
    if (IconView) {
        IconView->texture = std::move(texture);
        IconView->gameObject->SetActive(true);
        if (UseNativeSize) {
            IconView->SetNativeSize();
        }
    }
    if (imgBlack) {
        imgBlack->SetActive(true);
    }
    if (GameName) {
        GameName->text = Upper(Infor->GameName);
    }
    // One timer at a time: a video that replaces its picture restarts the wait with its own
    // length.
    StopCoroutine(change_);
    change_ = StartCoroutine(
        WaitChange(std::clamp(WaitTime, PromoSheet::kMinChangeSeconds, PromoSheet::kMaxChangeSeconds)));
}

Co MoregameFull::WaitChange(float WaitTime) {
    co_await WaitRealtime(WaitTime);
    IAutoChangeGetMore();
}

void MoregameFull::OnClickClose() {
    // Emptied before the call, so the callback runs at most once even if it closes the view again.
    auto onClose = std::move(OnClose);
    OnClose = nullptr;
    if (onClose) {
        onClose();
    }
    gameObject->SetActive(false);
    StopAllCoroutines();
    MoregameManager* manager = MoregameManager::Ins;
    if (manager && manager->fullMoreGameVideos && manager->fullMoreGameVideos->videoPlayer) {
        manager->fullMoreGameVideos->videoPlayer->Stop();
    }
}

void MoregameFull::OnClick() {
    if (MoregameManager::Ins) {
        MoregameManager::Ins->OnClick(*this);
    }
}

}  // namespace zx
