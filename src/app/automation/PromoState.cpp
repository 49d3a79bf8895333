// The "promo" state section: the catalogues, what the views show and have shown, clicks, video slots,
// the cache folder, the media downloads, the addresses opened and texts shared, and the review prompt.
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/PromoScene.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "platform/device/Device.h"
#include "platform/device/RecordingDevice.h"
#include "platform/simulated/SimulatedReviewService.h"
#include "services/ads/API.h"
#include "services/promo/MoregameFull.h"
#include "services/promo/MoregameItemUi.h"
#include "services/promo/MoregameManager.h"
#include "services/store/TestRateApp.h"

namespace zx {
namespace {

nlohmann::json Names(const std::vector<PromoGame>& games) {
    // Starts as an explicit array, because a default JSON value is null and an empty catalogue
    // should appear as []. Catalogue order and repeated names are kept.
    nlohmann::json names = nlohmann::json::array();
    for (const auto& game : games) {
        names.push_back(game.GameName);
    }
    return names;
}

// Works for any container of pairs and lists the keys in the container's own order; no keys gives
// [].
nlohmann::json Keys(const auto& map) {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& entry : map) {
        keys.push_back(entry.first);
    }
    return keys;
}

MoregameItemUi* FindSmallView() {
    GameObject* object = Engine::Get().FindAnywhere("MoregameItemUi");
    return object ? object->GetComponent<MoregameItemUi>() : nullptr;
}

nlohmann::json SmallViewState() {
    MoregameItemUi* view = FindSmallView();
    if (!view) {
        // Becomes JSON null, which tells a missing view apart from one that exists but shows
        // nothing.
        return nullptr;
    }
    return {{"active", view->gameObject->ActiveInHierarchy()},
            {"showing", view->IsShowing()},
            {"game", view->Infor ? nlohmann::json(view->Infor->GameName) : nlohmann::json()},
            {"video", view->videoItem != nullptr && view->IsShowing()},
            {"loading", view->IsLoading}};
}

nlohmann::json FullViewState(const MoregameManager& manager) {
    Ref<MoregameFull> view = API::IsPortrail() ? manager.verFull : manager.horFull;
    if (!view) {
        return nullptr;
    }
    bool on = view->gameObject->activeSelf();
    // The flags build on one another: a picture needs the view on, and a video needs the picture,
    // so a closed view reports false for both.
    bool picture = on && view->IconView && view->IconView->gameObject->activeSelf();
    // A video is recognised by identity: the image draws the very texture that the video slot
    // owns. A still picture has another texture and gives false.
    bool video = picture && manager.fullMoreGameVideos &&
                 view->IconView->texture == manager.fullMoreGameVideos->texture;
    // Taken from the slot whether or not the view is open, so it can be above 0 while "on" is
    // false. It is the same counter that `promo wait video-frames:N` compares with.
    uint64_t frames = manager.fullMoreGameVideos && manager.fullMoreGameVideos->texture
                          ? manager.fullMoreGameVideos->texture->version
                          : 0;
    return {{"on", on},
            {"game", on && view->Infor ? nlohmann::json(view->Infor->GameName) : nlohmann::json()},
            {"picture", picture},
            {"video", video},
            {"videoFrames", frames}};
}

// The most memory the process has held at once (VmHWM), in MiB; 0 where the system does not say.
double PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // The number follows the 6 characters of "VmHWM:"; strtod skips the blanks before it
            // and stops at the unit. The system gives kB, so 51200 becomes 50.
            return std::strtod(line.c_str() + 6, nullptr) / 1024;
        }
    }
    // Also reached where the file cannot be opened, since the loop then reads no line.
    return 0;
}

nlohmann::json DeviceState() {
    auto* recorder = dynamic_cast<RecordingDevice*>(&Device::Get());
    // Only a recording device keeps these lists; with another device the section is null rather
    // than three empty lists, which would read as "nothing opened".
    if (!recorder) {
        return nullptr;
    }
    return {{"opened", recorder->opened}, {"refused", recorder->refused}, {"shared", recorder->shared}};
}

nlohmann::json ReviewState() {
    nlohmann::json state = nlohmann::json::object();
    // With another review service the object stays empty, unlike the device section, which turns
    // null.
    if (auto* service = dynamic_cast<SimulatedReviewService*>(&Review::Get())) {
        state["requests"] = service->requests;
        state["launches"] = service->launches;
        state["prompt"] = service->IsPromptShown();
        state["rated"] = service->rated;
        state["dismissed"] = service->dismissed;
    }
    return state;
}

}  // namespace

nlohmann::json PromoState() {
    nlohmann::json state = nlohmann::json::object();
    // Device and review are filled in before the manager is looked up, because they do not depend
    // on it. Without a manager the dump holds just these two keys, so a reader must expect the
    // others to be absent.
    state["device"] = DeviceState();
    state["review"] = ReviewState();
    MoregameManager* manager = MoregameManager::Ins;
    if (!manager) {
        return state;
    }
    state["loaded"] = manager->IsCatalogueReady();
    state["fullLoaded"] = manager->IsFullCatalogueReady();
    state["catalogue"] = Names(manager->MoregameInfors.Moregames);
    state["fullCatalogue"] = Names(manager->FullMoregameInfors.Moregames);
    state["shownSmall"] = manager->shownSmall;
    state["shownFull"] = manager->shownFull;
    state["smallClick"] = manager->smallClick;
    state["fullClick"] = manager->fullClick;
    // Sizes only: the slots in the small video list and the items in the usable list.
    state["slots"] = {{"small", manager->smallMoreGameVideos.size()},
                      {"free", manager->useableMoregameItems.size()}};
    // Pictures and videos are listed by key, split by small and full view; the loaded media itself
    // stays out of the dump.
    state["pictures"] = {{"small", Keys(manager->MoregameLoaded)},
                         {"full", Keys(manager->FullMoregameLoaded)}};
    state["videos"] = {{"small", Keys(manager->MoregameVideoLoaded)},
                       {"full", Keys(manager->FullMoregameVideoLoaded)}};
    state["cacheFolder"] = manager->Cache().Folder();
    state["cacheFiles"] = manager->Cache().Files();
    state["videoRequests"] = manager->videoRequests;
    state["pictureRequests"] = manager->pictureRequests;
    state["smallView"] = SmallViewState();
    state["fullView"] = FullViewState(*manager);
    // False when there is no facade, so the key holds a boolean in either case.
    state["IsAdsLeaveApp"] = API::Ins && API::Ins->IsAdsLeaveApp;
    state["peakResidentMB"] = PeakResidentMegabytes();
    return state;
}

}  // namespace zx
