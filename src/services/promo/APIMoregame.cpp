// The facade's turn for the full promotion view: shown on refocus when it has a game, else an interstitial.
#include "services/ads/API.h"
#include "services/promo/MoregameManager.h"

namespace zx {

Co API::WaitTurnOnMoreGame(std::string) {
    if (MoregameManager::Ins && MoregameManager::Ins->IsCatalogueReady()) {
        co_await WaitUntil(
            [] { return !MoregameManager::Ins || MoregameManager::Ins->IsFullCatalogueReady(); });
        if (MoregameManager::Ins && MoregameManager::Ins->ShowMoreGameFull("AppRefocus", nullptr, false)) {
            co_return;
        }
    }
    ShowAdsInterstitial("AppRefocus", nullptr);
}

}  // namespace zx
