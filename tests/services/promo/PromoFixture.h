// A test world for the cross-promotion: the ads fixture's engine and facade, a recording device, fake video
// players, a promotion manager whose catalogue and media a test lays in directly, and views to watch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/RunZorvex.h"
#include "engine/canvas/UI.h"
#include "engine/scene/Application.h"
#include "platform/device/DeviceDesktop.h"
#include "platform/device/RecordingDevice.h"
#include "platform/media/MediaServices.h"
#include "platform/media/TimedVideoPlayer.h"
#include "services/promo/MoregameFull.h"
#include "services/promo/MoregameItemUi.h"
#include "services/promo/MoregameManager.h"
#include "tests/services/ads/AdsFixture.h"

namespace zx::test {

// Lays a ready promotion world on top of the ads fixture, so that views can be tested without any
// download. SetUp installs a recording device and a factory for timed players; a test then makes
// the API, calls MakeManager, optionally CacheVideo, and creates a view last, because a view
// starts working as soon as frames run. The manager's maps and slot lists are the state shared by
// all of these. The manager and recorder pointers do not own what they point at.
class PromoTest : public AdsTest {
  protected:
    RecordingDevice* recorder = nullptr;
    MoregameManager* manager = nullptr;
    test::TempDir dataDir;

    void SetUp() override {
        AdsTest::SetUp();
        Application::SetPersistentDataPath(dataDir.Path());
        auto inner = std::make_unique<DeviceFake>();
        auto wrapped = std::make_unique<RecordingDevice>(std::move(inner));
        // The pointer has to be taken before the move, which leaves wrapped empty.
        recorder = wrapped.get();
        Device::Install(std::move(wrapped));
        // The factory reads prepareAfter when a player is made, not when it is installed.
        // MakeManager makes the players, so a test that wants another delay must set it before
        // that call.
        MediaServices::Install(nullptr,
                               [this] { return std::make_unique<TimedVideoPlayer>(prepareAfter, 3); });
    }

    void TearDown() override {
        // The engine goes first, so its objects are destroyed while the media services are still
        // installed. The factory is removed next because it holds a pointer to this fixture.
        engine.reset();
        MediaServices::Install(nullptr, nullptr);
        AdsTest::TearDown();
    }

    double prepareAfter = 0.5;

    // A game without a full picture stays out of the full catalogue, so `full` decides whether the
    // full view can show it. `change` is in seconds and serves both views.
    static PromoGame Game(const std::string& name, bool full = false, float change = 1) {
        PromoGame game;
        game.GameName = name;
        // The package is the part after id=, so Game("a") becomes com.test.a, which is the key
        // used in the picture and video maps.
        game.GameLink = "https://play.google.com/store/apps/details?id=com.test." + name;
        game.IconLink = "https://cdn.test/" + name + ".png";
        game.IconFullLink = full ? "https://cdn.test/" + name + "-full.png" : "";
        game.TimeChangeSmall = change;
        game.TimeChangeFull = change;
        return game;
    }

    static std::shared_ptr<const Texture2D> Picture() {
        auto texture = std::make_shared<Texture2D>();
        texture->width = 2;
        texture->height = 2;
        // Two by two pixels with three bytes each make 12 bytes.
        texture->rgb.assign(12, 200);
        return texture;
    }

    // A manager with two small slots and a full slot, its catalogue `games` as read from a sheet, every
    // picture already in memory, and both catalogues marked ready unless `ready` is false.
    void MakeManager(const std::vector<PromoGame>& games, bool ready = true) {
        {
            Engine::BuildScope scope(*engine);
            GameObject* object = NewObject("MoregameManager");
            manager = object->AddComponent<MoregameManager>();
            for (int i = 0; i < 2; ++i) {
                manager->smallMoreGameVideos.push_back(Slot());
            }
            manager->fullMoreGameVideos = Slot();
            manager->verFull = FullView("MoregameFull");
            // Both fields share one view, so a test can work through verFull whichever of the two
            // the manager opens.
            manager->horFull = manager->verFull;
        }
        manager->MoregameInfors.Moregames = games;
        manager->LoadMoregame(manager->MoregameInfors.Moregames, false);
        // The fixture never fills FullMoregameInfors itself; the manager derives it from the games
        // given above.
        manager->LoadFullMoregame(manager->FullMoregameInfors);
        // This walks the games passed in rather than the loaded catalogue, so a game the manager
        // left out still gets a picture entry.
        for (const auto& game : games) {
            manager->MoregameLoaded[manager->GetPackage(game.GameLink)] = Picture();
            if (!game.IconFullLink.empty()) {
                manager->FullMoregameLoaded[manager->GetPackage(game.GameLink)] = Picture();
            }
        }
        // The free list starts with the same two shared slots, not new ones. Tests read its size
        // to see how many are lent out.
        manager->useableMoregameItems = manager->smallMoreGameVideos;
        if (ready) {
            // Marking comes last because it is what wakes waiting views, and by then the pictures
            // and slots must be in place.
            manager->MarkCatalogueReady();
            manager->MarkFullCatalogueReady();
        }
    }

    static std::shared_ptr<MoregameVideoItem> Slot() {
        auto slot = std::make_shared<MoregameVideoItem>();
        slot->videoPlayer = MediaServices::NewPlayer();
        // The slot shows the player's own target, so a view given this texture displays whatever
        // the player draws.
        slot->texture = slot->videoPlayer->targetTexture;
        return slot;
    }

    // It opens no build scope of its own, since MakeManager calls it inside one.
    MoregameFull* FullView(const std::string& name) {
        GameObject* root = NewObject(name);
        auto* view = root->AddComponent<MoregameFull>();
        view->IconView = NewObject("IconView", root)->AddComponent<RawImage>();
        view->imgBlack = NewObject("ImgBlack", root);
        view->GameName = NewObject("GameName", root)->AddComponent<Text>();
        // The view starts hidden, and only after its parts are wired up; the manager turns it on
        // when it has a game to show.
        root->SetActive(false);
        return view;
    }

    MoregameItemUi* SmallView() {
        Engine::BuildScope scope(*engine);
        GameObject* root = NewObject("MoregameItemUi");
        auto* view = root->AddComponent<MoregameItemUi>();
        view->IconView = NewObject("IconView", root)->AddComponent<RawImage>();
        view->CloseButton = NewObject("Close", root);
        // The text sits one level down, under a name plate, rather than directly under the root.
        view->GameName = NewObject("GameName", NewObject("NamePlate", root))->AddComponent<Text>();
        return view;
    }

    // A cached video for `game`: a file the MP4 check accepts, entered in the small and full video maps.
    void CacheVideo(PromoGame& game) {
        std::string ftyp(
            "\0\0\0\x10"
            "ftypisom\0\0\0\0",
            16);
        std::string moov(
            "\0\0\0\x10"
            "moov\0\0\0\0\0\0\0\0",
            16);
        std::string path = dataDir.File(manager->GetPackage(game.GameLink) + ".mp4");
        test::WriteFile(path, ftyp + moov);
        // The links are written through the reference, so the caller must pass the manager's own
        // entry, such as _moregameCanUse[0]. Changing a copy would leave the catalogue without
        // video links.
        game.VideoSmallLink = "https://cdn.test/v.mp4";
        game.VideoFullLink = "https://cdn.test/v.mp4";
        // Both maps name the same file, so deleting it for one view takes it away from the other.
        manager->MoregameVideoLoaded[manager->GetPackage(game.GameLink)] = path;
        manager->FullMoregameVideoLoaded[manager->GetPackage(game.GameLink)] = path;
    }
};

}  // namespace zx::test
