/*
 * Loads the promotion catalogue, fetches its pictures and videos, and picks the game each view
 * shows next. A load runs as a chain of coroutines linked by flags: the sheet is read, installed
 * games are dropped, the small catalogue is announced, the full one is derived from it and
 * announced, then pictures and videos follow. Views call GetGame, which writes their Infor and
 * answers through ApplyMoregameInfor, at once from memory or later from a download. Pictures sit
 * in two maps under a shared memory budget, videos in a disk cache, and small video players in a
 * pool that views borrow from.
 */
#include "services/promo/MoregameManager.h"

#include <algorithm>
#include <set>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "platform/device/Device.h"
#include "platform/media/MediaServices.h"
#include "services/ads/API.h"
#include "services/promo/MoregameFull.h"
#include "services/promo/MoregameItemUi.h"
#include "services/promo/PromoSheet.h"

namespace zx {

MoregameManager* MoregameManager::Ins = nullptr;

namespace {

// The views' histories are for reading back a run; a long run keeps the latest.
constexpr size_t kMaxHistory = 200;

void Remember(std::vector<std::string>& history, const std::string& name) {
    if (history.size() >= kMaxHistory) {
        history.erase(history.begin());
    }
    history.push_back(name);
}

}  // namespace

void MoregameManager::Awake() {
    // A second manager, as when its scene is loaded again, destroys itself and leaves the first in
    // charge. OnDestroy clears Ins only for the manager it points to, so this does not unset the
    // live one.
    if (Ins && Ins != this) {
        Engine::Get().Destroy(gameObject);
        return;
    }
    Ins = this;
    Engine::Get().DontDestroyOnLoad(gameObject);
    cache_ = PromoCache(Application::PersistentDataPath() + "/" + PromoCache::kFolderName,
                        settings.videoMaxBytes, settings.cacheMaxBytes);
    if (!cache_.EnsureFolder()) {
        Log::Info("promotion: cannot create the video folder " + cache_.Folder());
    }
}

void MoregameManager::Start() {
    // The builder sets the limits after Awake; the folder itself was made there.
    cache_ = PromoCache(cache_.Folder(), settings.videoMaxBytes, settings.cacheMaxBytes);
    if (loadOnStart) {
        StartLoadMoreGame();
    }
}

void MoregameManager::OnDestroy() {
    if (Ins == this) {
        Ins = nullptr;
    }
}

void MoregameManager::Update() {
    // Unscaled time keeps the videos running while the game's time scale is zero.
    double dt = Time::unscaledDeltaTime;
    for (const auto& slot : smallMoreGameVideos) {
        if (slot && slot->videoPlayer) {
            slot->videoPlayer->Update(dt);
        }
    }
    if (fullMoreGameVideos && fullMoreGameVideos->videoPlayer) {
        fullMoreGameVideos->videoPlayer->Update(dt);
    }
}

// The package is the key for the picture and video maps, the cache paths, the installed check and
// the store page, so two links that give the same package share all of these.
std::string MoregameManager::GetPackage(const std::string& link) const {
    return PromoSheet::GetPackage(link, APP_LINK);
}

// Tells only that the full catalogue has games; ShowMoreGameFull also needs one of their pictures
// in memory.
bool MoregameManager::IsFullAvailable() const {
    return !FullMoregameInfors.Moregames.empty();
}

// Starts one load, which counts as running until WaitDownloadAllVideo has gone through the last
// video. Until then further calls are ignored, so two loads never rewrite the catalogues together.
void MoregameManager::StartLoadMoreGame() {
    if (loading_) {
        Log::Info("promotion: a load is already running");
        return;
    }
    loading_ = true;
    // Despite their names these flags mean "finished": they turn true when their step is done.
    // They are cleared before the coroutines start, or a second load would run past its waits on
    // the first load's values.
    IsLoadingGoogleSheet = false;
    IsLoadingFullGoogleSheet = false;
    catalogueReady_ = false;
    fullCatalogueReady_ = false;
    StartCoroutine(LoadGoogleSheet());
    StartCoroutine(WaitLoadMoreGame());
    Log::Info("MoregameFullCount" + std::to_string(FullMoregameInfors.Moregames.size()));
}

void MoregameManager::MarkCatalogueReady() {
    // The flag goes up before the event, so a listener that asks IsCatalogueReady or calls
    // LoadMoregame from its handler already finds the catalogue ready.
    catalogueReady_ = true;
    onCatalogueLoaded.Raise(MoregameInfors);
}

void MoregameManager::MarkFullCatalogueReady() {
    fullCatalogueReady_ = true;
    onFullCatalogueLoaded.Raise(FullMoregameInfors);
}

Co MoregameManager::LoadGoogleSheet() {
    co_await NextFrame();
    // Sub-sequences are awaited as named objects with named arguments: GCC 12 mishandles temporaries
    // that live across a co_await.
    Co load = LoadMoregameFromGoogleSheet();
    co_await load;
    // Set after a failed download too. The chain then goes on with an empty catalogue, and views
    // waiting for the event are still released.
    IsLoadingGoogleSheet = true;
}

Co MoregameManager::LoadMoregameFromGoogleSheet() {
    // Emptied first, so each early return below leaves an empty catalogue rather than the previous
    // load's.
    MoregameInfors.Moregames.clear();
    // The desktop build presents itself as the Android one (as the facade does), so it reads that key.
    const std::string& key = AndroidSheetId;
    // The callback shares ownership of the result, so an answer that comes after this coroutine
    // has ended still has a valid place to be written.
    auto result = std::make_shared<std::optional<WebResponse>>();
    // The client is shared with the picture fetches, which set a limit of their own, so the limit
    // is set again right before each request.
    web_.maxBytes = settings.sheetMaxBytes;
    web_.Get(PromoSheet::SheetAddress(settings.sheetHost, key, GridId), settings.sheetTimeout,
             [result](const WebResponse& response) { *result = response; });
    // A raw pointer: the frame keeps the object, and GCC 12 may destroy a co_await's temporaries twice.
    auto* resultHeld = result.get();
    co_await WaitUntil([resultHeld] { return resultHeld->has_value(); });
    if (!(*result)->ok) {
        Log::Info("promotion sheet: " + (*result)->error);
        co_return;
    }
    std::string why;
    if (!PromoSheet::LooksLikeCsv(**result, &why)) {
        Log::Info("promotion sheet: " + why);
        co_return;
    }
    CsvTable table = ParseCsv((*result)->body);
    // One row is just the header. This is logged but not treated as a failure; the load goes on.
    if (table.size() < 2) {
        Log::Info("promotion sheet: no game rows below the header");
    }
    MoregameInfors.Moregames = PromoSheet::ReadCatalogue(table, APP_LINK);
}

Co MoregameManager::WaitLoadMoreGame() {
    co_await WaitUntil([this] { return IsLoadingGoogleSheet; });
    // Installed games must be gone before the event, because listeners pick a game inside it and
    // the full catalogue is copied from this list afterwards.
    LoadMoregame(MoregameInfors.Moregames, false);
    MarkCatalogueReady();
    StartCoroutine(LoadMoreFullGoogleSheet());
    StartCoroutine(WaitFullLoadMoreGame());
}

Co MoregameManager::LoadMoreFullGoogleSheet() {
    co_await WaitUntil([this] { return IsLoadingGoogleSheet; });
    LoadFullMoregame(FullMoregameInfors);
    IsLoadingFullGoogleSheet = true;
}

// The full catalogue is the part of the small one that has a full-screen picture. With games A, B
// and C where B has no IconFullLink, it holds A and C.
void MoregameManager::LoadFullMoregame(zx::MoregameInfors& moregameInfors) {
    moregameInfors.Moregames.clear();
    for (const PromoGame& game : MoregameInfors.Moregames) {
        if (!game.IconFullLink.empty()) {
            moregameInfors.Moregames.push_back(game);
        }
    }
    Log::Info("LoadFullMoreGameCount" + std::to_string(moregameInfors.Moregames.size()));
}

Co MoregameManager::WaitFullLoadMoreGame() {
    co_await WaitUntil([this] { return IsLoadingFullGoogleSheet; });
    LoadMoregame(FullMoregameInfors.Moregames, true);
    MarkFullCatalogueReady();
    // The media passes follow from this load's catalogue, never from an earlier one's.
    WaitLoadAllTextureFullMore();
    StartCoroutine(WaitDownloadAllVideo());
}

// Removes installed games from the list in place. For the small catalogue it also rebuilds the
// cycle that GetGame draws from; the full view has no such cycle and picks from its list directly.
bool MoregameManager::LoadMoregame(std::vector<PromoGame>& list, bool isFull) {
    std::erase_if(list, [this](const PromoGame& game) {
        return Device::Get().IsAppInstalled(GetPackage(game.GameLink));
    });
    if (!isFull) {
        // A second load replaces the cycle rather than adding the catalogue to it again.
        _moregameCanUse = list;
        _moregameUsed.clear();
        // A Fisher-Yates shuffle from the back. With three games, n = 3 swaps index 2 with one of
        // 0 to 2, then n = 2 swaps index 1 with 0 or 1. Lists of zero or one game skip the loop.
        for (size_t n = _moregameCanUse.size(); n >= 2; --n) {
            int k = Random::Range(0, static_cast<int>(n));
            std::swap(_moregameCanUse[k], _moregameCanUse[n - 1]);
        }
    }
    return true;
}

void MoregameManager::WaitLoadAllTextureFullMore() {
    FetchFullPicturesAhead(size_t(std::max(1, settings.fullPicturesAhead)));
}

// Starts up to count downloads of full pictures that are neither in memory nor on their way,
// chosen at random. With four such games and a count of 2, two are started and two are left for
// later calls. The pointers go into the catalogue and are used only within this call; the
// coroutines receive their own copies of the links.
void MoregameManager::FetchFullPicturesAhead(size_t count) {
    std::vector<const PromoGame*> absent;
    for (const PromoGame& game : FullMoregameInfors.Moregames) {
        std::string package = GetPackage(game.GameLink);
        if (!game.IconFullLink.empty() && !FullMoregameLoaded.count(package) &&
            !fullFetching_.count(package)) {
            absent.push_back(&game);
        }
    }
    for (size_t started = 0; started < count && !absent.empty(); ++started) {
        size_t k = size_t(Random::Range(0, int(absent.size())));
        // Marked before the coroutine starts, so a call made while it downloads does not request
        // the picture again. TryStartTexture removes the mark.
        fullFetching_.insert(GetPackage(absent[k]->GameLink));
        StartCoroutine(TryStartTexture(absent[k]->IconFullLink, absent[k]->GameLink));
        absent.erase(absent.begin() + long(k));
    }
}

// Takes the larger width and the larger height of the two views, so one decoded picture serves
// both orientations. Views of 1920 x 1080 and 1080 x 1920 give a box of 1920 x 1920.
Vector2 MoregameManager::FullPictureBox() const {
    Vector2 box;
    for (const Ref<MoregameFull>& view : {horFull, verFull}) {
        if (view && view->IconView) {
            box = {std::max(box.x, view->IconView->size.x), std::max(box.y, view->IconView->size.y)};
        }
    }
    return box;
}

// Returns the picture in memory or null, and stamps it as just used. The caller's copy also raises
// its use count, which keeps TrimPictures from dropping it while the copy lives.
MoregameManager::Picture MoregameManager::UsePicture(bool isFull, const std::string& package) {
    auto& map = isFull ? FullMoregameLoaded : MoregameLoaded;
    auto found = map.find(package);
    if (found == map.end()) {
        return nullptr;
    }
    // Both maps share one table of stamps, so their pictures can be compared by age. The prefix
    // keeps a game's full and small pictures apart, as both have the same package.
    pictureUse_[(isFull ? "F" : "S") + package] = ++useTick_;
    return found->second;
}

void MoregameManager::KeepPicture(bool isFull, const std::string& package, Picture picture) {
    auto& map = isFull ? FullMoregameLoaded : MoregameLoaded;
    // If the package already has a picture, emplace leaves the old one and its stamp as they are.
    if (map.emplace(package, std::move(picture)).second) {
        pictureUse_[(isFull ? "F" : "S") + package] = ++useTick_;
    }
    // Room for the picture on show plus those fetched ahead: a setting of 2 keeps 3 full pictures,
    // and 0 counts as 1 and keeps 2. FetchPicture still holds the new picture here, so this trim
    // cannot drop it.
    TrimPictures(size_t(std::max(1, settings.fullPicturesAhead)) + 1);
}

// Drops pictures one at a time until the full map is within fullCount and both maps together are
// within the byte budget. Pictures in use are skipped, so the limits can be exceeded while views
// hold them.
void MoregameManager::TrimPictures(size_t fullCount) {
    auto bytes = [](const auto& map) {
        size_t total = 0;
        for (const auto& entry : map) {
            total += entry.second ? entry.second->rgb.size() : 0;
        }
        return total;
    };
    while (FullMoregameLoaded.size() > fullCount ||
           bytes(FullMoregameLoaded) + bytes(MoregameLoaded) > settings.pictureBudgetBytes) {
        // Too many full pictures can be cured only by dropping full ones, so small ones are left
        // alone in that round. With a limit of 3 and 5 full pictures, two rounds look at the full
        // map only; after that the bytes alone decide.
        bool fullOnly = FullMoregameLoaded.size() > fullCount;
        // The least recently used picture that only the map holds: a view showing one holds it too.
        std::map<std::string, Picture>* oldestMap = nullptr;
        std::string oldest;
        uint64_t oldestUse = UINT64_MAX;
        for (bool isFull : {true, false}) {
            if (fullOnly && !isFull) {
                continue;
            }
            auto& map = isFull ? FullMoregameLoaded : MoregameLoaded;
            for (const auto& [package, picture] : map) {
                uint64_t use = pictureUse_[(isFull ? "F" : "S") + package];
                if (picture.use_count() == 1 && use < oldestUse) {
                    oldestMap = &map;
                    oldest = package;
                    oldestUse = use;
                }
            }
        }
        // Everything left to consider is in use. Returning here keeps the loop from running
        // forever.
        if (!oldestMap) {
            return;
        }
        // The stamp goes with the picture; the key is built from oldest, which is a copy and stays
        // valid after the map entry is erased.
        pictureUse_.erase((oldestMap == &FullMoregameLoaded ? "F" : "S") + oldest);
        oldestMap->erase(oldest);
    }
}

// Downloads and decodes one picture, then reports through out and files it in memory. On failure
// out->picture stays null while done is set, so callers test the picture and not just the end of
// the wait. The strings are taken by value because the coroutine outlives the caller's arguments.
Co MoregameManager::FetchPicture(std::string link, std::string package, bool isFull, Vector2 box,
                                 std::shared_ptr<PictureResult> out) {
    // A place is held through both download and decoding, and every exit below gives it back; a
    // path that forgot to would lower the limit for the rest of the run. A setting below 1 counts
    // as 1, since 0 would block every fetch.
    co_await WaitUntil([this] { return picturesInFlight_ < std::max(1, settings.maxPictureFetches); });
    ++picturesInFlight_;
    ++pictureRequests;
    auto response = std::make_shared<std::optional<WebResponse>>();
    web_.maxBytes = settings.pictureMaxBytes;
    web_.Get(link, settings.mediaTimeout, [response](const WebResponse& r) { *response = r; });
    auto* responseHeld = response.get();
    co_await WaitUntil([responseHeld] { return responseHeld->has_value(); });
    if (!(*response)->ok) {
        --picturesInFlight_;
        out->done = true;
        Log::Info("promotion picture " + link + ": " + (*response)->error);
        co_return;
    }
    // Decoded at the size it is drawn: a 2048 x 2048 picture in a 170-unit icon keeps 170 x 170 pixels.
    PictureLimits limits{settings.pictureMaxBytes, settings.pictureMaxSide, int(box.x), int(box.y)};
    auto decoded = std::make_shared<std::optional<std::pair<Picture, std::string>>>();
    decodes_.Decode(std::move((*response)->body), limits,
                    [decoded](std::shared_ptr<Texture2D> picture, const std::string& why) {
                        decoded->emplace(std::move(picture), why);
                    });
    auto* decodedHeld = decoded.get();
    co_await WaitUntil([decodedHeld] { return decodedHeld->has_value(); });
    --picturesInFlight_;
    out->done = true;
    Picture picture = (*decoded)->first;
    if (!picture) {
        Log::Info("promotion picture " + link + ": " + (*decoded)->second);
        co_return;
    }
    // Handed to the caller as well as to the map, so the view that asked gets its picture even if
    // the map lets go of it later.
    out->picture = picture;
    KeepPicture(isFull, package, picture);
}

Co MoregameManager::TryStartTexture(std::string iconLink, std::string GameLink) {
    auto result = std::make_shared<PictureResult>();
    std::string package = GetPackage(GameLink);
    Co fetch = FetchPicture(iconLink, package, true, FullPictureBox(), result);
    co_await fetch;
    // Removed after success and failure alike: a loaded picture is found in the map from now on,
    // and a failed one may be tried again by a later call.
    fullFetching_.erase(package);
}

Co MoregameManager::TryLoadGame(Ref<MoregameItemUi> item) {
    if (!item || !item->Infor) {
        co_return;
    }
    // Filed under the game asked for, whatever the view shows by the time the picture arrives.
    PromoGame game = *item->Infor;
    auto result = std::make_shared<PictureResult>();
    std::string package = GetPackage(game.GameLink);
    Vector2 box = item->IconView ? item->IconView->size : Vector2();
    Co fetch = FetchPicture(game.IconLink, package, false, box, result);
    co_await fetch;
    // The view may have been destroyed, closed or moved to another game during the download. The
    // picture is then kept in memory but not shown, and IsLoading is left alone because it may
    // belong to a newer request.
    bool stillWanted = item && item->IsLoading && item->Infor && item->Infor->GameLink == game.GameLink;
    if (!stillWanted) {
        co_return;
    }
    if (!result->picture) {
        // Cleared so that a later LoadMoregame on this view is not refused.
        item->IsLoading = false;
        co_return;
    }
    item->ApplyMoregameInfor(result->picture);
}

Co MoregameManager::TryLoadGame(Ref<MoregameFull> item, std::string iconLink) {
    if (!item || !item->Infor) {
        co_return;
    }
    PromoGame game = *item->Infor;
    auto result = std::make_shared<PictureResult>();
    std::string package = GetPackage(game.GameLink);
    Co fetch = FetchPicture(iconLink, package, true, FullPictureBox(), result);
    co_await fetch;
    // Compares the link because the view may have moved on to another game; a late picture must
    // not appear under that game's name.
    if (!item || !item->Infor || item->Infor->GameLink != game.GameLink) {
        co_return;
    }
    if (!result->picture) {
        item->IsLoading = false;
        co_return;
    }
    item->ApplyMoregameInfor(result->picture, item->Infor->TimeChangeFull);
}

bool MoregameManager::FillPool() {
    // Once per run: a later load must not pool again the slots that views hold at that moment.
    if (poolFilled_) {
        return false;
    }
    poolFilled_ = true;
    for (const auto& slot : smallMoreGameVideos) {
        if (slot) {
            useableMoregameItems.push_back(slot);
        }
    }
    return true;
}

// Makes one video available and enters its path in the map, which is what GetGame looks at. A file
// kept from an earlier run is used without a download. On failure the map gets no entry, so
// GetGame uses the picture for that game.
Co MoregameManager::DownloadVideo(std::string link, std::string path, std::string package, bool isFull) {
    std::map<std::string, std::string>* map = isFull ? &FullMoregameVideoLoaded : &MoregameVideoLoaded;
    if (map->count(package)) {
        co_return;
    }
    if (cache_.IsUsable(path)) {
        (*map)[package] = path;
        co_return;
    }
    // The size is not known before the download, so room is asked for the largest video allowed.
    if (!cache_.HasRoomFor(settings.videoMaxBytes)) {
        Log::Info("promotion video " + link + ": the cache is full");
        co_return;
    }
    ++videoRequests;
    auto response = std::make_shared<std::optional<WebResponse>>();
    web_.Download(link, settings.mediaTimeout, settings.videoMaxBytes, path,
                  [response](const WebResponse& r) { *response = r; });
    auto* responseHeld = response.get();
    co_await WaitUntil([responseHeld] { return responseHeld->has_value(); });
    if (!(*response)->ok) {
        Log::Info("promotion video " + link + ": " + (*response)->error);
        co_return;
    }
    Log::Info("GetOK");
    // A download that reports success is still checked on disk before views may play it.
    if (cache_.IsUsable(path)) {
        (*map)[package] = path;
    }
}

Co MoregameManager::WaitDownloadAllVideo() {
    FillPool();
    // Games dropped as installed are no longer in the catalogue, so their packages are missing
    // from the set given to Evict.
    std::set<std::string> packages;
    for (const PromoGame& game : MoregameInfors.Moregames) {
        packages.insert(GetPackage(game.GameLink));
    }
    // Only after a sheet that arrived: a failed download must not empty the cache of the last good one.
    if (!MoregameInfors.Moregames.empty()) {
        cache_.Evict(packages);
    }
    // Without a player a video would only take bandwidth and room; the views show the pictures instead.
    std::vector<PromoGame> games =
        MediaServices::PlaysVideo() ? MoregameInfors.Moregames : std::vector<PromoGame>();
    // Videos are fetched one after another, so a single download runs at a time. The loop walks
    // its own copy of the list, which stays valid across the awaits.
    for (const PromoGame& game : games) {
        std::string package = GetPackage(game.GameLink);
        if (!game.VideoSmallLink.empty()) {
            std::string path = cache_.PathFor(package, "Small");
            Co download = DownloadVideo(game.VideoSmallLink, path, package, false);
            co_await download;
        }
        if (!game.VideoFullLink.empty()) {
            std::string path = cache_.PathFor(package, "Full");
            Co download = DownloadVideo(game.VideoFullLink, path, package, true);
            co_await download;
        }
    }
    // Only now may StartLoadMoreGame begin another load.
    loading_ = false;
}

// Waits until the slot's player is prepared or has failed, then plays and reports. GetGame starts
// it on the view, so disabling the view stops it and neither callback runs. The slot is held by
// value, which keeps the player alive during the wait.
Co MoregameManager::WaitRun(std::shared_ptr<MoregameVideoItem> slot, std::function<void()> OnComplete,
                            std::function<void()> OnFail) {
    VideoPlayer* player = slot->videoPlayer.get();
    co_await WaitUntil([player] { return player->isPrepared() || player->failed(); });
    if (!player->isPrepared()) {
        // Goes through Ins because this coroutine runs on a view and the manager may be gone by
        // now. The file is forgotten before OnFail, so whatever that picks next cannot choose it
        // again.
        if (Ins) {
            Ins->ForgetVideo(player->url);
        }
        if (OnFail) {
            OnFail();
        }
        co_return;
    }
    player->Play();
    if (OnComplete) {
        OnComplete();
    }
}

// Deletes the file and removes its path from both maps, so GetGame falls back to pictures for that
// game until a later load downloads the video again.
void MoregameManager::ForgetVideo(const std::string& path) {
    Log::Info("promotion video " + path + " would not play; deleted");
    cache_.Remove(path);
    for (auto* map : {&MoregameVideoLoaded, &FullMoregameVideoLoaded}) {
        std::erase_if(*map, [&path](const auto& entry) { return entry.second == path; });
    }
}

// Takes a slot back from a view that was disabled, changed game or had its video fail. The player
// is stopped first so that a pooled slot does not go on playing.
void MoregameManager::OnSmallDisable(std::shared_ptr<MoregameVideoItem> item) {
    if (!item) {
        return;
    }
    if (item->videoPlayer) {
        item->videoPlayer->Stop();
    }
    // A slot comes back once, however many times it is returned.
    if (std::find(useableMoregameItems.begin(), useableMoregameItems.end(), item) ==
        useableMoregameItems.end()) {
        useableMoregameItems.push_back(item);
    }
}

bool MoregameManager::HasFullPicture() const {
    return std::any_of(
        FullMoregameInfors.Moregames.begin(), FullMoregameInfors.Moregames.end(),
        [this](const PromoGame& game) { return FullMoregameLoaded.count(GetPackage(game.GameLink)); });
}

// Returns true only when a view was really opened, so callers can show something else on false. On
// a refusal OnClose is called in one case: no game or no picture is there and IsInvokeIfNull is
// set.
bool MoregameManager::ShowMoreGameFull(const std::string& Location, std::function<void()> OnClose,
                                       bool IsInvokeIfNull) {
    if (!catalogueReady_) {
        return false;
    }
    Log::Info("FullMoreGameCount" + std::to_string(FullMoregameInfors.Moregames.size()));
    if (FullMoregameInfors.Moregames.empty() || !HasFullPicture()) {
        Log::Info("RunNo");
        if (OnClose && IsInvokeIfNull) {
            OnClose();
        }
        return false;
    }
    Ref<MoregameFull> view = API::IsPortrail() ? verFull : horFull;
    if (!view) {
        return false;
    }
    if (API::Ins) {
        API::Ins->OnAdShowLogEvent(Location, "Interstitial", "MoreGame");
    }
    view->TurnOn(std::move(OnClose));
    return true;
}

bool MoregameManager::IsFullOn() const {
    auto on = [](const Ref<MoregameFull>& view) { return view && view->gameObject->activeSelf(); };
    return on(horFull) || on(verFull);
}

// Picks the next game for the full view at random, avoiding the one on show. If A is shown and
// only B of B and C has its picture in memory, B is taken; if neither has, one of the two is
// drawn. When A is the only game, no candidate is found, Infor stays as it is and A is shown
// again.
void MoregameManager::GetGame(MoregameFull& item) {
    // Games whose picture is in memory come first, so a change never leaves the view blank.
    std::vector<const PromoGame*> candidates;
    for (bool needPicture : {true, false}) {
        for (const PromoGame& game : FullMoregameInfors.Moregames) {
            bool shown = item.Infor && item.Infor->GameLink == game.GameLink;
            if (!shown && (!needPicture || FullMoregameLoaded.count(GetPackage(game.GameLink)))) {
                candidates.push_back(&game);
            }
        }
        if (!candidates.empty()) {
            break;
        }
    }
    if (!candidates.empty()) {
        // Infor gets a copy, so the view is not affected when a later load rewrites the catalogue.
        item.Infor = *candidates[Random::Range(0, static_cast<int>(candidates.size()))];
    }
    if (fullMoreGameVideos && fullMoreGameVideos->videoPlayer) {
        fullMoreGameVideos->videoPlayer->Stop();
    }
    if (!item.Infor) {
        return;
    }
    Remember(shownFull, item.Infor->GameName);
    std::string p = GetPackage(item.Infor->GameLink);
    Ref<MoregameFull> view(&item);
    Picture picture = UsePicture(true, p);
    // The next change then has a game it has not shown lately ready as well.
    FetchFullPicturesAhead(1);
    auto video = FullMoregameVideoLoaded.find(p);
    if (!item.Infor->VideoFullLink.empty() && video != FullMoregameVideoLoaded.end() && fullMoreGameVideos) {
        // The picture fills the screen while the video prepares. Once the video is ready, the
        // second ApplyMoregameInfor replaces the texture and restarts the timer with the video's
        // length.
        if (picture) {
            item.ApplyMoregameInfor(picture, item.Infor->TimeChangeFull);
        } else {
            item.IsLoading = true;
            StartCoroutine(TryLoadGame(view, item.Infor->IconFullLink));
        }
        auto slot = fullMoreGameVideos;
        slot->videoPlayer->url = video->second;
        slot->videoPlayer->Prepare();
        // No failure callback is needed: the picture is already shown or being fetched.
        item.StartCoroutine(WaitRun(
            slot,
            [view, slot] {
                if (view) {
                    view->ApplyMoregameInfor(slot->texture, static_cast<float>(slot->videoPlayer->length()));
                }
            },
            nullptr));
        return;
    }
    if (item.Infor->IconFullLink.empty()) {
        return;
    }
    item.IsLoading = true;
    if (picture) {
        item.ApplyMoregameInfor(picture, item.Infor->TimeChangeFull);
    } else {
        StartCoroutine(TryLoadGame(view, item.Infor->IconFullLink));
    }
}

// Draws the next small game from a cycle shared by all small views. Each draw moves a game from
// _moregameCanUse to _moregameUsed; once the first list is empty, only the longest-used game comes
// back. Three games first shown as B, C, A therefore repeat as B, C, A, and none returns before
// the others have had their turn.
void MoregameManager::GetGame(MoregameItemUi& item) {
    if (_moregameCanUse.empty() && !_moregameUsed.empty()) {
        _moregameCanUse.push_back(_moregameUsed.front());
        _moregameUsed.erase(_moregameUsed.begin());
    }
    if (!_moregameCanUse.empty()) {
        int k = Random::Range(0, static_cast<int>(_moregameCanUse.size()));
        item.Infor = _moregameCanUse[k];
        _moregameUsed.push_back(_moregameCanUse[k]);
        _moregameCanUse.erase(_moregameCanUse.begin() + k);
    }
    // The old slot goes back before a new one is taken, so even a pool of one lets a single view
    // go from video to video.
    if (item.videoItem) {
        OnSmallDisable(item.videoItem);
        item.videoItem = nullptr;
    }
    if (!item.Infor) {
        return;
    }
    Remember(shownSmall, item.Infor->GameName);
    std::string p = GetPackage(item.Infor->GameLink);
    Ref<MoregameItemUi> view(&item);
    auto video = MoregameVideoLoaded.find(p);
    // A video needs a link, a finished download and a free slot. With two slots and three views,
    // the third view shows its picture.
    if (!item.Infor->VideoSmallLink.empty() && video != MoregameVideoLoaded.end() &&
        !useableMoregameItems.empty()) {
        auto slot = useableMoregameItems.front();
        useableMoregameItems.erase(useableMoregameItems.begin());
        // Held from now on, so a view that goes away while the video prepares gives the slot back.
        item.videoItem = slot;
        item.IsLoading = true;
        slot->videoPlayer->url = video->second;
        slot->videoPlayer->Prepare();
        item.StartCoroutine(WaitRun(
            slot,
            [view, slot] {
                if (view) {
                    view->ApplyMoregameInfor(slot, static_cast<float>(slot->videoPlayer->length()));
                }
            },
            [view, slot] {
                // Acts only if the view still holds this slot; otherwise the slot was already
                // returned and may be serving another view.
                if (view && view->videoItem == slot) {
                    view->videoItem = nullptr;
                    view->IsLoading = false;
                    if (Ins) {
                        Ins->OnSmallDisable(slot);
                        Ins->ShowSmallPicture(*view);
                    }
                }
            }));
        return;
    }
    ShowSmallPicture(item);
}

void MoregameManager::ShowSmallPicture(MoregameItemUi& item) {
    if (!item.Infor) {
        return;
    }
    // Must be set before TryLoadGame starts, which discards its picture when the view is no longer
    // loading. For a picture in memory, ApplyMoregameInfor clears it again at once.
    item.IsLoading = true;
    if (Picture picture = UsePicture(false, GetPackage(item.Infor->GameLink))) {
        item.ApplyMoregameInfor(picture);
    } else {
        StartCoroutine(TryLoadGame(Ref<MoregameItemUi>(&item)));
    }
}

void MoregameManager::OnClick(MoregameFull& item) {
    if (!item.Infor) {
        return;
    }
    ++fullClick;
    if (API::Ins) {
        API::Ins->OnAdClickLogEvent("Interstitial", "More Game", fullClick);
    }
    OpenStorePage(GetPackage(item.Infor->GameLink));
}

void MoregameManager::OnClick(MoregameItemUi& item) {
    if (!item.Infor) {
        return;
    }
    ++smallClick;
    if (API::Ins) {
        API::Ins->OnAdClickLogEvent("Banner", "More Game", smallClick);
    }
    OpenStorePage(GetPackage(item.Infor->GameLink));
}

void MoregameManager::OpenStorePage(const std::string& package) {
    // Set before the hand-over, since the store may take the focus before the opener reports; taken back
    // when nothing was opened, so coming back is not taken for a return from the store.
    Ref<API> api(API::Ins);
    if (api) {
        api->IsAdsLeaveApp = true;
    }
    Device::Get().OpenURL(APP_LINK + package, [api](bool opened) {
        if (!opened && api) {
            api->IsAdsLeaveApp = false;
        }
    });
}

}  // namespace zx
