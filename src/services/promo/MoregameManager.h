// The cross-promotion's one live manager: reads the promotion sheet into the small and full catalogues,
// keeps their pictures in memory and their videos in a cache folder, lends video slots to the small views,
// picks the next game for each view and opens a promoted game's store page. Survives scene changes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/canvas/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "platform/media/PictureDecodeThreads.h"
#include "platform/net/WebClient.h"
#include "services/promo/MoregameVideoItem.h"
#include "services/promo/PromoCache.h"
#include "services/promo/PromoGame.h"
#include "services/promo/PromoSettings.h"

namespace zx {

class MoregameFull;
class MoregameItemUi;

class MoregameManager : public Behaviour {
  public:
    using Picture = std::shared_ptr<const Texture2D>;

    // Set by the scene's builder.
    std::vector<std::shared_ptr<MoregameVideoItem>> smallMoreGameVideos;
    std::shared_ptr<MoregameVideoItem> fullMoreGameVideos;
    std::string APP_LINK = "https://play.google.com/store/apps/details?id=";
    Ref<MoregameFull> horFull;
    Ref<MoregameFull> verFull;
    std::string AndroidSheetId;
    std::string AndroidSheetIdIOS;
    std::string GridId = "0";
    PromoSettings settings;
    bool loadOnStart = false;  // the host scene's trigger: StartLoadMoreGame before the first frame

    static MoregameManager* Ins;

    // Raised by a load once it has made the small (full) catalogue ready, with that catalogue: a view that
    // waits learns of the load it waits for, not of an earlier one.
    using CatalogueEvent = Event<const zx::MoregameInfors&>;
    CatalogueEvent onCatalogueLoaded;
    CatalogueEvent onFullCatalogueLoaded;

    std::vector<PromoGame> _moregameCanUse;
    std::vector<PromoGame> _moregameUsed;
    std::vector<std::shared_ptr<MoregameVideoItem>> useableMoregameItems;
    std::map<std::string, Picture> MoregameLoaded;
    std::map<std::string, Picture> FullMoregameLoaded;
    std::map<std::string, std::string> MoregameVideoLoaded;
    std::map<std::string, std::string> FullMoregameVideoLoaded;
    zx::MoregameInfors MoregameInfors;
    zx::MoregameInfors FullMoregameInfors;
    bool IsLoadingGoogleSheet = false;
    bool IsLoadingFullGoogleSheet = false;
    int32_t smallClick = 0;
    int32_t fullClick = 0;
    bool isLoadFullStart = false;

    // What the views have shown, in order (names), and the downloads made; for the state dump.
    std::vector<std::string> shownSmall;
    std::vector<std::string> shownFull;
    int videoRequests = 0;
    int pictureRequests = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Catalogue.
    void StartLoadMoreGame();
    Co LoadGoogleSheet();
    Co WaitLoadMoreGame();
    Co LoadMoreFullGoogleSheet();
    Co WaitFullLoadMoreGame();
    Co LoadMoregameFromGoogleSheet();
    void LoadFullMoregame(zx::MoregameInfors& moregameInfors);
    bool LoadMoregame(std::vector<PromoGame>& list, bool isFull);
    std::string GetPackage(const std::string& link) const;
    bool IsFullAvailable() const;
    // The small (full) catalogue of the latest load is ready; false again while a new load reads the sheet.
    bool IsCatalogueReady() const { return catalogueReady_; }
    bool IsFullCatalogueReady() const { return fullCatalogueReady_; }
    // The end of a load's small (full) step: the catalogue marked ready and the event raised.
    void MarkCatalogueReady();
    void MarkFullCatalogueReady();
    // A load is running: a second StartLoadMoreGame then does nothing.
    bool IsLoading() const { return loading_; }
    // A load or a picture download is still running.
    bool IsBusy() const { return loading_ || picturesInFlight_ > 0; }

    // Media.
    // Begins every full picture's fetch that is not in memory yet.
    void WaitLoadAllTextureFullMore();
    Co WaitDownloadAllVideo();
    Co TryStartTexture(std::string iconLink, std::string GameLink);
    Co TryLoadGame(Ref<MoregameItemUi> item);
    Co TryLoadGame(Ref<MoregameFull> item, std::string iconLink);
    // Waits until the slot's player is prepared, plays it and runs `OnComplete`; a video that cannot be
    // prepared is deleted from the cache and `OnFail` runs instead.
    static Co WaitRun(std::shared_ptr<MoregameVideoItem> slot, std::function<void()> OnComplete,
                      std::function<void()> OnFail);
    void OnSmallDisable(std::shared_ptr<MoregameVideoItem> item);
    // Drops a cached video that would not play, so the next launch downloads it again.
    void ForgetVideo(const std::string& path);
    const PromoCache& Cache() const { return cache_; }

    // Views.
    bool ShowMoreGameFull(const std::string& Location, std::function<void()> OnClose, bool IsInvokeIfNull);
    bool IsFullOn() const;
    void GetGame(MoregameFull& item);
    void GetGame(MoregameItemUi& item);
    void OnClick(MoregameFull& item);
    void OnClick(MoregameItemUi& item);
    // Whether any full-catalogue game has its picture in memory, the least the full view opens with.
    bool HasFullPicture() const;

  private:
    struct PictureResult {
        bool done = false;
        Picture picture;
    };
    // One picture download, decoded off the main loop into the `box` it is drawn in and filed under
    // `package` in the small or full map; waits its turn among the parallel fetches.
    Co FetchPicture(std::string link, std::string package, bool isFull, Vector2 box,
                    std::shared_ptr<PictureResult> out);
    // The box the full views draw a picture in.
    Vector2 FullPictureBox() const;
    // The picture in memory, marked as just used; null when it is not there.
    Picture UsePicture(bool isFull, const std::string& package);
    void KeepPicture(bool isFull, const std::string& package, Picture picture);
    // Drops the least recently used pictures no view holds until the full ones are at most `fullCount` and
    // all of them within the budget.
    void TrimPictures(size_t fullCount);
    // Starts the fetch of one full picture not in memory, chosen at random, so the full view's choice
    // rolls on through the whole catalogue; `count` of them at the start.
    void FetchFullPicturesAhead(size_t count);
    Co DownloadVideo(std::string link, std::string path, std::string package, bool isFull);
    bool FillPool();
    // The small view's game as its picture: at once when in memory, else after its download.
    void ShowSmallPicture(MoregameItemUi& item);
    // The store page of `package`, with the facade's leave flag set while it opens and kept if it did.
    void OpenStorePage(const std::string& package);

    WebClient web_;
    PromoCache cache_;
    int picturesInFlight_ = 0;
    PictureDecodeThreads decodes_;
    std::map<std::string, uint64_t> pictureUse_;  // "S"/"F" + package id -> last use
    uint64_t useTick_ = 0;
    std::set<std::string> fullFetching_;  // package ids
    bool loading_ = false;
    bool catalogueReady_ = false;
    bool fullCatalogueReady_ = false;
    bool poolFilled_ = false;
};

}  // namespace zx
