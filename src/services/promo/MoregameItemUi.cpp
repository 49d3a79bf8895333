/*
 * Drives a small view that shows one game after another: it waits for the catalogue, asks
 * MoregameManager for a game, shows the picture or video handed back, and repeats when the timer
 * ends. The manager fills Infor, and either ApplyMoregameInfor overload clears IsLoading, shows
 * the parts and starts the next wait. A video comes in a slot borrowed from the manager's pool,
 * held in videoItem and returned when the view is disabled or changes game.
 */
#include "services/promo/MoregameItemUi.h"

#include <algorithm>
#include <cctype>

#include "core/Log.h"
#include "services/promo/MoregameManager.h"
#include "services/promo/PromoSheet.h"

namespace zx {
namespace {

std::string Upper(std::string text) {
    // The unsigned char parameter matters: toupper has undefined behaviour for negative char
    // values, which bytes above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void MoregameItemUi::ShowParts(bool shown) {
    if (IconView) {
        IconView->gameObject->SetActive(shown);
    }
    if (CloseButton) {
        CloseButton->SetActive(shown);
    }
    // The plate is switched rather than the text, so no empty plate stays behind when the name is
    // hidden.
    if (GameName && GameName->gameObject->Parent()) {
        GameName->gameObject->Parent()->SetActive(shown);
    }
}

bool MoregameItemUi::IsShowing() const {
    return IconView && IconView->gameObject->activeSelf();
}

void MoregameItemUi::OnEnable() {
    Log::Info("TurnOnMoreGame");
    // Hidden until a picture or video arrives, so a reused view does not flash its previous game.
    ShowParts(false);
    if (_isInited) {
        LoadMoregame();
    }
}

void MoregameItemUi::Start() {
    _isInited = true;
    LoadMoregame();
}

void MoregameItemUi::OnDisable() {
    StopAllCoroutines();
    StopWaitingForCatalogue();
    // Nothing is pending any more, so the next activation must be free to start a change.
    IsLoading = false;
    // Without the return the slot would stay out of the pool and other views would have one video
    // player fewer.
    if (videoItem) {
        if (MoregameManager::Ins) {
            MoregameManager::Ins->OnSmallDisable(videoItem);
        }
        videoItem = nullptr;
    }
}

void MoregameItemUi::LoadMoregame() {
    if (!MoregameManager::Ins || IsLoading) {
        return;
    }
    if (MoregameManager::Ins->IsCatalogueReady()) {
        IAutoChangeGetMore();
    } else {
        DelayGetMore();
    }
}

void MoregameItemUi::IAutoChangeGetMore() {
    if (MoregameManager::Ins) {
        MoregameManager::Ins->GetGame(*this);
    }
}

void MoregameItemUi::DelayGetMore() {
    if (catalogueWait_ || !MoregameManager::Ins) {
        return;
    }
    Ref<MoregameItemUi> self(this);
    catalogueSource_ = MoregameManager::Ins;
    catalogueWait_ = MoregameManager::Ins->onCatalogueLoaded.Subscribe([self](const MoregameInfors&) {
        if (self) {
            // Ends the subscription before the change, so each wait yields one change.
            self->StopWaitingForCatalogue();
            self->IAutoChangeGetMore();
        }
    });
}

void MoregameItemUi::StopWaitingForCatalogue() {
    if (catalogueWait_ && catalogueSource_) {
        catalogueSource_->onCatalogueLoaded.Unsubscribe(catalogueWait_);
    }
    catalogueWait_ = 0;
}

void MoregameItemUi::BeginChange(float waitTime) {
    // Stopping the old timer keeps a single cycle running; two would change games twice as often.
    // The clamp also means a video longer than kMaxChangeSeconds is left before its end.
    StopCoroutine(change_);
    float wait = std::clamp(waitTime, PromoSheet::kMinChangeSeconds, PromoSheet::kMaxChangeSeconds);
    change_ = StartCoroutine(WaitChange(wait));
}

void MoregameItemUi::ApplyMoregameInfor(std::shared_ptr<const Texture2D> texture) {
    if (!gameObject->ActiveInHierarchy() || !Infor) {
        return;
    }
    IsLoading = false;
    if (IconView) {
        IconView->texture = std::move(texture);
        if (UseNativeSize) {
            IconView->SetNativeSize();
        }
    }
    if (GameName) {
        GameName->text = Upper(Infor->GameName);
    }
    ShowParts(true);
    BeginChange(Infor->TimeChangeSmall);
}

void MoregameItemUi::ApplyMoregameInfor(std::shared_ptr<MoregameVideoItem> item, float WaitTime) {
    // A load can finish after the view was hidden, and a timer must not be started on an inactive
    // view.
    if (!gameObject->ActiveInHierarchy() || !Infor || !item) {
        return;
    }
    Log::Info("SetMoreGameInfo");
    videoItem = item;
    IsLoading = false;
    if (IconView) {
        IconView->texture = item->texture;
        if (UseNativeSize) {
            IconView->SetNativeSize();
        }
    }
    if (GameName) {
        GameName->text = Upper(Infor->GameName);
    }
    ShowParts(true);
    BeginChange(WaitTime);
}

Co MoregameItemUi::WaitChange(float WaitTime) {
    co_await WaitRealtime(WaitTime);
    IAutoChangeGetMore();
}

void MoregameItemUi::OnClickClose() {
    ShowParts(false);
    // The object itself stays active, so the timer has to be stopped here or the next change would
    // bring the parts back.
    StopAllCoroutines();
    IsLoading = false;
}

void MoregameItemUi::OnClick() {
    if (MoregameManager::Ins) {
        MoregameManager::Ins->OnClick(*this);
    }
}

}  // namespace zx
