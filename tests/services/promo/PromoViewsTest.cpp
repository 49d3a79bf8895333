// The promotion views driven by a manager with a laid-in catalogue: the small view's rotation, video slots,
// the full view's answers, and the clicks that leave for the store.
#include <filesystem>
#include <set>

#include "engine/scene/Time.h"
#include "services/promo/PromoFixture.h"

namespace zx::test {
namespace {

// Drives the small and full views through simulated time and reads the results from the manager's
// records, the event log and the recording device. A typical test makes the API, lays in a
// catalogue, may add a cached video, creates a view, and then advances frames or seconds before
// checking. Views borrow video slots from the manager and must return them, so several tests
// follow the free list and the video maps. The delay for preparing a video must be set before the
// manager is made, because the players read it then.
TEST_F(PromoTest, FiveSmallGamesShowOnceEachBeforeTheFirstComesBack) {
    std::vector<PromoGame> games;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        games.push_back(Game(name));
    }
    MakeApi();
    MakeManager(games);
    MoregameItemUi* view = SmallView();
    // Each game stays for one second, so shows fall at about 0, 1, 2, 3, 4 and 5 seconds: one full
    // round plus the first repeat.
    Seconds(5.5);
    ASSERT_GE(manager->shownSmall.size(), 6u);
    std::vector<std::string> firstPass(manager->shownSmall.begin(), manager->shownSmall.begin() + 5);
    // Five distinct names among five shows means none was repeated, whatever order the manager
    // chose.
    EXPECT_EQ(std::set<std::string>(firstPass.begin(), firstPass.end()).size(), 5u);
    EXPECT_EQ(manager->shownSmall[5], manager->shownSmall[0]);
    EXPECT_TRUE(view->IsShowing());
}

TEST_F(PromoTest, AViewDisabledWhileItsVideoPreparesGivesTheSlotBackOnce) {
    // The delay is far longer than the test runs, so the video is still preparing when the view is
    // turned off.
    prepareAfter = 100;
    std::vector<PromoGame> games = {Game("a")};
    MakeApi();
    MakeManager(games);
    CacheVideo(manager->_moregameCanUse[0]);
    MoregameItemUi* view = SmallView();
    Frames(2);
    ASSERT_TRUE(view->videoItem);
    EXPECT_TRUE(view->IsLoading);
    EXPECT_EQ(manager->useableMoregameItems.size(), 1u);
    // Keep a reference of our own, because the view lets go of its slot when it is disabled.
    auto slot = view->videoItem;
    view->gameObject->SetActive(false);
    EXPECT_FALSE(view->IsLoading);
    EXPECT_FALSE(view->videoItem);
    // The view has already returned this slot, so this is the second return. A list that did not
    // check for duplicates would now hold three entries.
    manager->OnSmallDisable(slot);
    EXPECT_EQ(manager->useableMoregameItems.size(), 2u) << "a slot returned twice must not be lent twice";
}

TEST_F(PromoTest, AVideoThatWillNotPrepareIsDeletedAndTheViewFallsBack) {
    std::vector<PromoGame> games = {Game("a")};
    MakeApi();
    MakeManager(games);
    CacheVideo(manager->_moregameCanUse[0]);
    std::string path = manager->MoregameVideoLoaded.begin()->second;
    // The file is spoiled after it was entered in the maps, so the fault comes to light only when
    // the view tries to use it.
    test::WriteFile(path, "<html>not a video</html>");
    MoregameItemUi* view = SmallView();
    Frames(3);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The entry must go along with the file, or the next show would try the missing video again.
    EXPECT_TRUE(manager->MoregameVideoLoaded.empty());
    EXPECT_FALSE(view->videoItem);
    EXPECT_EQ(manager->useableMoregameItems.size(), 2u);
    EXPECT_TRUE(view->IsShowing()) << "the game's picture stands in for its video";
    EXPECT_EQ(view->IconView->texture, manager->MoregameLoaded.begin()->second);
}

TEST_F(PromoTest, ASmallVideoPlaysOnceItIsPrepared) {
    std::vector<PromoGame> games = {Game("a")};
    MakeApi();
    MakeManager(games);
    CacheVideo(manager->_moregameCanUse[0]);
    MoregameItemUi* view = SmallView();
    // Longer than the default half second a player needs to prepare.
    Seconds(1);
    ASSERT_TRUE(view->videoItem);
    EXPECT_TRUE(view->IsShowing());
    EXPECT_TRUE(view->videoItem->videoPlayer->isPlaying());
    EXPECT_EQ(view->IconView->texture, view->videoItem->texture);
}

// A view that comes up before the catalogue learns of it from the load, and of no earlier one.
TEST_F(PromoTest, AViewWaitingForTheCatalogueShowsAGameWhenTheLoadMakesItReady) {
    MakeApi();
    MakeManager({Game("a"), Game("b")}, false);
    MoregameItemUi* view = SmallView();
    Seconds(1);
    EXPECT_FALSE(view->IsShowing());
    EXPECT_TRUE(manager->shownSmall.empty());
    EXPECT_EQ(manager->onCatalogueLoaded.Count(), 1u) << "one wait, however often the view looked";
    manager->MarkCatalogueReady();
    // Shorter than the one-second change time, so exactly one game can have been shown.
    Seconds(0.1);
    EXPECT_TRUE(view->IsShowing());
    EXPECT_EQ(manager->shownSmall.size(), 1u);
    EXPECT_EQ(manager->onCatalogueLoaded.Count(), 0u);
}

TEST_F(PromoTest, AViewTurnedOffWhileWaitingIgnoresTheLoad) {
    MakeApi();
    MakeManager({Game("a")}, false);
    MoregameItemUi* view = SmallView();
    Seconds(0.5);
    view->gameObject->SetActive(false);
    manager->MarkCatalogueReady();
    Seconds(0.5);
    EXPECT_TRUE(manager->shownSmall.empty());
    // Turning the view off must also end its wait; otherwise the load would call a view that is no
    // longer active.
    EXPECT_EQ(manager->onCatalogueLoaded.Count(), 0u);
}

TEST_F(PromoTest, FullViewBeforeTheCatalogueNeverRunsItsCloseAction) {
    MakeApi();
    {
        Engine::BuildScope scope(*engine);
        // This manager gets no catalogue and is never marked ready, so MakeManager is deliberately
        // not used.
        manager = NewObject("MoregameManager")->AddComponent<MoregameManager>();
    }
    int closed = 0;
    // Even with the last argument true, the action does not run while the catalogue is not ready.
    // The next test shows it running once the catalogue is ready but empty.
    EXPECT_FALSE(manager->ShowMoreGameFull(
        "Test", [&] { ++closed; }, true));
    EXPECT_EQ(closed, 0);
}

TEST_F(PromoTest, FullViewWithNothingToShowRunsTheCloseActionOnlyWhenAsked) {
    MakeApi();
    // The game has no full picture, so the full catalogue is ready but has nothing in it.
    MakeManager({Game("a", false)});
    int closed = 0;
    EXPECT_FALSE(manager->ShowMoreGameFull(
        "Test", [&] { ++closed; }, false));
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(manager->ShowMoreGameFull(
        "Test", [&] { ++closed; }, true));
    EXPECT_EQ(closed, 1);
}

TEST_F(PromoTest, FullViewOpensWithItsShowEventAndAOneGameCatalogueKeepsItsGame) {
    MakeApi();
    MakeManager({Game("solo", true)});
    int closed = 0;
    ASSERT_TRUE(manager->ShowMoreGameFull(
        "Test", [&] { ++closed; }, false));
    // At one second per game this covers shows at about 0, 1, 2 and 3 seconds, and the check below
    // asks for at least three of them.
    Seconds(3.5);
    EXPECT_TRUE(manager->IsFullOn());
    // The event counts openings of the view, not the games that pass through it.
    EXPECT_EQ(EventCount("Show MoreGame Interstitial Ads AtTest"), 1);
    EXPECT_GE(manager->shownFull.size(), 3u);
    for (const auto& name : manager->shownFull) {
        EXPECT_EQ(name, "solo");
    }
    manager->verFull->OnClickClose();
    // The last argument was false, yet closing still runs the action: the flag matters only when
    // nothing could be shown.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(manager->IsFullOn());
}

TEST_F(PromoTest, FullViewClosedWhileItsVideoPreparesStaysClosed) {
    prepareAfter = 1;
    MakeApi();
    MakeManager({Game("a", true)});
    CacheVideo(manager->FullMoregameInfors.Moregames[0]);
    ASSERT_TRUE(manager->ShowMoreGameFull("Test", nullptr, false));
    Frames(5);
    manager->verFull->OnClickClose();
    // Runs past the one-second preparation, so a late "prepared" answer arrives after the close
    // and must neither reopen the view nor start the player.
    Seconds(2);
    EXPECT_FALSE(manager->IsFullOn());
    EXPECT_FALSE(manager->fullMoreGameVideos->videoPlayer->isPlaying());
}

TEST_F(PromoTest, ClicksCountSinceLaunchLeaveForTheStoreAndSkipTheNextRefocusAd) {
    API* api = StartedApi();
    MakeManager({Game("a", true)});
    MoregameItemUi* view = SmallView();
    Frames(2);
    for (int i = 0; i < 4; ++i) {
        view->OnClick();
    }
    ASSERT_TRUE(manager->ShowMoreGameFull("Test", nullptr, false));
    Frames(2);
    manager->verFull->OnClick();
    manager->verFull->OnClick();
    // Each event carries a running number, so "Click Time 4" appears once for four clicks. The two
    // views count separately, which is why the full view's second click says 2 and not 6.
    EXPECT_EQ(EventCount("Click More Game Banner Ads, Click Time 4"), 1);
    EXPECT_EQ(EventCount("Click More Game Interstitial Ads, Click Time 2"), 1);
    EXPECT_TRUE(api->IsAdsLeaveApp);
    // Four small clicks and two full ones, each opening the store page.
    ASSERT_EQ(recorder->opened.size(), 6u);
    EXPECT_EQ(recorder->opened[0], "https://play.google.com/store/apps/details?id=com.test.a");
}

TEST_F(PromoTest, ASecondLoadDoesNotAppendTheCycleAgain) {
    MakeApi();
    MakeManager({Game("a"), Game("b")});
    manager->LoadMoregame(manager->MoregameInfors.Moregames, false);
    // A shown game moves from one list to the other, so only the sum of both tells whether the
    // second load added anything.
    EXPECT_EQ(manager->_moregameCanUse.size() + manager->_moregameUsed.size(), 2u);
}

TEST_F(PromoTest, InstalledGamesAreLeftOutOfBothCatalogues) {
    auto inner = std::make_unique<DeviceDesktop>("lan");
    inner->installedApps = {"com.test.b", "com.test.c"};
    // Installed apps are looked up while the catalogue loads, so this device must be in place
    // before MakeManager. The recorder pointer still refers to the device replaced here, so this
    // test must not use it.
    Device::Install(std::make_unique<RecordingDevice>(std::move(inner)));
    MakeApi();
    // d is not installed but has no full picture, so it appears in the small catalogue alone.
    MakeManager({Game("a", true), Game("b", true), Game("c", true), Game("d")});
    std::vector<std::string> small, full;
    for (const auto& game : manager->MoregameInfors.Moregames) {
        small.push_back(game.GameName);
    }
    for (const auto& game : manager->FullMoregameInfors.Moregames) {
        full.push_back(game.GameName);
    }
    EXPECT_EQ(small, (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(full, (std::vector<std::string>{"a"}));
}

}  // namespace
}  // namespace zx::test
