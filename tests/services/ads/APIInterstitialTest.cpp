// Interstitial policy: pacing, removed ads, the waterfall and the call-count rotation, refocus and
// after-load shows, clicks and the daily reset.
#include "core/DateText.h"
#include "engine/scene/Application.h"
#include "tests/services/ads/AdsFixture.h"

namespace zx::test {
namespace {

using APIInterstitial = AdsTest;

// With a gap of 20, the request after 5 seconds is refused and the one 15 seconds later, at 20, is
// shown. The refused caller still gets its answer, but a frame later and not from inside the call.
TEST_F(APIInterstitial, RequestInsideTheGapShowsNothingAndAnswersNextFrame) {
    APIInfo info = BothNetworks();
    info.timeInterstitial = 20;
    API* api = StartedApi(info);
    FillPrimary();
    int answers = 0;
    api->ShowInterstitial("", [&] { ++answers; });
    EXPECT_EQ(primary->LastInterstitial()->shows, 1);
    EXPECT_EQ(answers, 0);
    // A real show answers after the ad is closed, so the callback marks the end of the ad and not
    // its start.
    primary->LastInterstitial()->Close();
    Frames(1);
    EXPECT_EQ(answers, 1);
    // An ad is loaded again before the early request, so its zero shows below are due to the gap
    // and not to a lack of ads.
    FillPrimary();
    Seconds(5);
    api->ShowInterstitial("", [&] { ++answers; });
    EXPECT_EQ(answers, 1);
    Frames(1);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(primary->LastInterstitial()->shows, 0);
    Seconds(15);
    api->ShowInterstitial("", [&] { ++answers; });
    EXPECT_EQ(primary->LastInterstitial()->shows, 1);
    EXPECT_EQ(EventCount("Show Admob Interstitial Ads At"), 2);
}

TEST_F(APIInterstitial, RemovedAdsNeverShowAnInterstitialButStillAnswer) {
    API* api = StartedApi();
    FillPrimary();
    // Both networks have an ad ready, so removed ads are the one reason left for nothing being
    // shown.
    secondary->ready["video"] = true;
    api->RemoveAds();
    EXPECT_EQ(Prefs::GetInt("RemoveAds"), 1);
    int answers = 0;
    api->ShowInterstitial("", [&] { ++answers; });
    Frames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(primary->LastInterstitial()->shows, 0);
    EXPECT_TRUE(secondary->shows.empty());
}

TEST_F(APIInterstitial, WaterfallShowsTheFirstReadyNetworkAndAnswersWhenItFinishes) {
    APIInfo info = BothNetworks();
    // FB comes first but is passed over, and the loaded primary is not reached because the
    // secondary stands before it and is ready.
    info.AdNetworkCalls = {AdNetworkType::FB, AdNetworkType::VIREO, AdNetworkType::ADMOB};
    API* api = StartedApi(info);
    FillPrimary();
    secondary->ready["video"] = true;
    int answers = 0;
    api->ShowInterstitial("", [&] { ++answers; });
    EXPECT_EQ(secondary->shows, std::vector<std::string>{"video"});
    EXPECT_EQ(primary->LastInterstitial()->shows, 0);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"Show Vireo Interstitial Ads At"});
    EXPECT_TRUE(api->IsAdsLeaveApp);
    Frames(10);
    EXPECT_EQ(answers, 0);
    // A Failed result does not answer the caller, whereas the Skipped one below does, one frame
    // later.
    secondary->Finish(ShowResult::Failed);
    Frames(2);
    EXPECT_EQ(answers, 0);
    // Marks the placement as showing again so that a second result can be delivered for the same
    // request.
    secondary->showing = "video";
    secondary->Finish(ShowResult::Skipped);
    EXPECT_EQ(answers, 0);
    Frames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_GE(LogCount("TryShowFullVIREO"), 1);
    EXPECT_EQ(LogCount("VireoVideoTrue"), 1);
}

// Both networks are tried once, as the two log lines show, and the caller is still answered. No
// event is sent, because nothing was shown.
TEST_F(APIInterstitial, WaterfallWithNothingReadyAnswersNextFrame) {
    API* api = StartedApi();
    int answers = 0;
    api->ShowInterstitial("", [&] { ++answers; });
    EXPECT_EQ(answers, 0);
    Frames(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(LogCount("TryShowFullADMOB"), 1);
    EXPECT_EQ(LogCount("VireoVideoFalse"), 1);
    EXPECT_TRUE(EventNames().empty());
}

// The two strings run in parallel, one character per turn, and so must have the same length.
struct RotationCase {
    const char* name;
    std::vector<AdNetworkCall> calls;
    std::string primaryReady;  // per turn: 'y' the primary interstitial is loaded, 'n' it is not
    std::string expected;      // per turn: 'A' primary shown, 'V' secondary shown, '-' nothing
};

class APIInterstitialRotation : public AdsTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(APIInterstitialRotation, ShowsInTurn) {
    const RotationCase& c = GetParam();
    APIInfo info = BothNetworks();
    info.IsUseWaterFall = false;
    info.AdNetworkCallNumsFull = c.calls;
    API* api = StartedApi(info);
    std::string shown;
    for (char ready : c.primaryReady) {
        auto* ad = primary->LastInterstitial();
        // An ad left loaded from an earlier turn is kept as it is, so 'y' means loaded by now and
        // not loaded in this turn.
        if (ready == 'y' && !ad->loaded) {
            ad->CompleteLoad(true);
        }
        // The secondary is ready on each turn, so a 'V' tells of the rotation's choice and not of
        // what happened to be available.
        secondary->ready["video"] = true;
        size_t before = secondary->shows.size();
        int primaryShowsBefore = ad->shows;
        int answers = 0;
        api->ShowInterstitial("", [&] { ++answers; });
        // In rotation the answer comes a frame after the request, while the ad is still up; the
        // waterfall waits for the ad to finish.
        Frames(1);
        EXPECT_EQ(answers, 1) << "the answer comes the frame after the show begins";
        // Both a new show and an ad still on screen are required, so a show left over from an
        // earlier turn is not counted.
        if (ad->shows > primaryShowsBefore && ad->showing) {
            shown += 'A';
            ad->Close();
        } else if (secondary->shows.size() > before && !secondary->showing.empty()) {
            shown += 'V';
            secondary->Finish(ShowResult::Finished);
        } else {
            shown += '-';
        }
        Frames(1);
    }
    EXPECT_EQ(shown, c.expected);
}

// In "ynyyyy" the first turn uses one of the primary's two shows. The second finds it unloaded and
// gives the secondary, after which the count starts from zero: two primary, one secondary, then
// primary again, hence AVAAVA. With FB in the list its turn is skipped without costing a request.
// An empty list shows nothing but still answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, APIInterstitialRotation,
    ::testing::Values(RotationCase{"TwoPrimaryThenOneSecondary",
                                   {{AdNetworkType::ADMOB, 2}, {AdNetworkType::VIREO, 1}},
                                   "yyyyyyy",
                                   "AAVAAVA"},
                      RotationCase{"PrimaryNotLoadedGivesTheSecondaryAndRestartsTheCount",
                                   {{AdNetworkType::ADMOB, 2}, {AdNetworkType::VIREO, 1}},
                                   "ynyyyy",
                                   "AVAAVA"},
                      RotationCase{
                          "ThirdNetworkIsPassedOver",
                          {{AdNetworkType::FB, 1}, {AdNetworkType::ADMOB, 1}, {AdNetworkType::VIREO, 1}},
                          "yyyy",
                          "AVAV"},
                      RotationCase{"EmptyListShowsNothing", {}, "yy", "--"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(APIInterstitial, RotationPositionStartsAgainWhenBeyondTheList) {
    APIInfo info = BothNetworks();
    info.IsUseWaterFall = false;
    info.AdNetworkCallNumsFull = {{AdNetworkType::VIREO, 1}};
    API* api = StartedApi(info);
    // The list has one entry, so 0 is the one valid position; 5 must lead back to the start and
    // not to a read past the end. The null callback shows that an answer is optional.
    api->curCallNetworkTypeFull = 5;
    secondary->ready["video"] = true;
    api->ShowInterstitial("", nullptr);
    EXPECT_EQ(secondary->shows, std::vector<std::string>{"video"});
    EXPECT_EQ(api->curCallNetworkTypeFull, 0);
}

TEST_F(APIInterstitial, LoadCycleReplacesAnUnloadedInterstitialAndStopsAtTheClickCap) {
    API* api = StartedApi();
    ASSERT_EQ(primary->interstitials.size(), 1u);
    EXPECT_EQ(primary->LastInterstitial()->unitId, "full-1");
    EXPECT_EQ(primary->LastInterstitial()->loadRequests, 1);
    // An interstitial that has not loaded is destroyed and replaced by a new request, while a
    // loaded one, as in the next request, is kept.
    api->RequestInterstitial();
    ASSERT_EQ(primary->interstitials.size(), 2u);
    EXPECT_TRUE(primary->interstitials[0]->destroyed);
    FillPrimary();
    api->RequestInterstitial();
    EXPECT_EQ(primary->interstitials.size(), 2u);

    for (int click = 1; click <= 3; ++click) {
        FillPrimary();
        api->ShowInterstitial("", nullptr);
        auto* ad = primary->LastInterstitial();
        // Leaving counts as a click only between opening and closing, so each round raises it once
        // before the opening and once after, and the counter must rise by one.
        ad->OnAdLeavingApplication.Raise();  // not opened yet: not a click
        ad->OnAdOpening.Raise();
        ad->OnAdLeavingApplication.Raise();
        EXPECT_EQ(api->countClickInterstitial(), click);
        EXPECT_EQ(Prefs::GetInt("APIcountClickInterstitial"), click);
        ad->Close();
        Frames(1);
    }
    EXPECT_EQ(EventCount("full_open"), 3);
    EXPECT_EQ(EventCount("Click Admob Interstitial Ads, Click Time 3"), 1);
    // After the third click a request creates nothing, so the number of interstitials stays where
    // it was.
    size_t made = primary->interstitials.size();
    api->RequestInterstitial();
    EXPECT_EQ(primary->interstitials.size(), made);
    EXPECT_FALSE(api->isAdFullOpening);
}

TEST_F(APIInterstitial, ClickCountersResetOnTheFirstLaunchOfADay) {
    // Stored before the start so that the launch sees today's date and keeps the counters 3, 2 and
    // 1. After a day's advance the dates differ: the counters go to 0 and the new date is stored,
    // month first and without leading zeros.
    Prefs::SetString("ResetClickAds", DateText::FormatShortDate(Clock::Now()));
    Prefs::SetInt("APIcountClickBanner", 3);
    Prefs::SetInt("APIcountClickInterstitial", 2);
    Prefs::SetInt("APIcountClickVideo", 1);
    API* api = StartedApi();
    EXPECT_EQ(api->countClickBanner(), 3);
    EXPECT_EQ(api->countClickInterstitial(), 2);
    EXPECT_EQ(api->countClickVideo(), 1);
    Relaunch();
    Clock::Advance(24 * 3600);
    api = StartedApi();
    EXPECT_EQ(api->countClickBanner(), 0);
    EXPECT_EQ(api->countClickInterstitial(), 0);
    EXPECT_EQ(api->countClickVideo(), 0);
    EXPECT_EQ(Prefs::GetString("ResetClickAds"), "5/2/2024");
}

TEST_F(APIInterstitial, RefocusAfterAShowClearsTheLeaveFlagAndShowsNothing) {
    API* api = StartedApi();
    EXPECT_EQ(Prefs::GetString("LastTimeRefocusShow", "O"), "O");
    FillPrimary();
    api->ShowInterstitial("", nullptr);
    primary->LastInterstitial()->Close();
    Frames(1);
    ASSERT_TRUE(api->IsAdsLeaveApp);
    FillPrimary();

    // The ad shown earlier set the leave flag, so the first return to the app is taken as coming
    // back from that ad: it clears the flag and shows nothing. The second return finds the flag
    // clear and shows.
    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_FALSE(api->IsAdsLeaveApp);
    EXPECT_EQ(primary->LastInterstitial()->shows, 0);

    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_EQ(primary->LastInterstitial()->shows, 1);
    EXPECT_EQ(EventCount("Show Admob Interstitial Ads AtAppRefocus"), 1);
    // The time is stored with seven fraction digits and the zone offset, the form in which it is
    // read back after a launch.
    EXPECT_EQ(Prefs::GetString("LastTimeRefocusShow"), "2024-05-01T16:30:00.0000000+07:00");
    primary->LastInterstitial()->Close();
    Frames(1);
    FillPrimary();

    // Inside the refocus gap nothing happens, not even clearing the flag.
    Clock::Advance(4);
    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_TRUE(api->IsAdsLeaveApp);
    // Four seconds after the refocus show is still inside the gap; the fifth ends it, so the limit
    // itself counts as outside. Losing focus leaves the flag alone, and regaining it clears the
    // flag.
    Clock::Advance(1);
    Application::SetFocus(false);
    EXPECT_TRUE(api->IsAdsLeaveApp);
    Application::SetFocus(true);
    EXPECT_FALSE(api->IsAdsLeaveApp);
}

TEST_F(APIInterstitial, RefocusGapIsReadBackFromTheStore) {
    // Two seconds before the test clock's 16:30:00. The first return is therefore inside the gap
    // and keeps the flag; three more seconds make five, and the flag is cleared.
    Prefs::SetString("LastTimeRefocusShow", "2024-05-01T16:29:58.0000000+07:00");
    API* api = StartedApi();
    api->IsAdsLeaveApp = true;
    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_TRUE(api->IsAdsLeaveApp);
    Clock::Advance(3);
    Application::SetFocus(false);
    Application::SetFocus(true);
    EXPECT_FALSE(api->IsAdsLeaveApp);
}

class APIAfterLoad : public AdsTest {
  protected:
    // The loading scene must be current before the facade starts, so that the move to "home" is a
    // change it can observe. The primary is filled after that move, so the after-load show has to
    // wait for the ad.
    API* Launch(bool firstTimeOpenShow) {
        engine->Scenes().Register("loading", [] {});
        engine->Scenes().Register("home", [] {});
        engine->Scenes().LoadSceneNow("loading");
        APIInfo info = BothNetworks();
        info.IsFirstTimeOpenShow = firstTimeOpenShow;
        info.timeInterstitial = 20;
        API* api = StartedApi(info);
        engine->Scenes().LoadScene("home");
        Frames(3);
        FillPrimary();
        Frames(3);
        return api;
    }
};

TEST_F(APIAfterLoad, FirstLaunchShowsWhenAllowed) {
    API* api = Launch(true);
    EXPECT_EQ(primary->LastInterstitial()->shows, 1);
    EXPECT_EQ(EventCount("Show Admob Interstitial Ads AtEndLoading"), 1);
    EXPECT_EQ(LogCount("OnChangeScene loading home False"), 1);
    EXPECT_TRUE(Prefs::HasKey("LastTimeAfterLoadShow"));
    primary->LastInterstitial()->Close();
    Frames(1);
    // A second scene change with a fresh ad loaded must not show again: the after-load show
    // belongs to the first change, and the new ad keeps zero shows.
    engine->Scenes().LoadScene("home");
    Frames(3);
    FillPrimary();
    Frames(3);
    EXPECT_EQ(LogCount("OnChangeScene home home True"), 1);
    EXPECT_EQ(primary->LastInterstitial()->shows, 0);
    (void)api;
}

TEST_F(APIAfterLoad, FirstLaunchWithoutTheFirstTimeShowWaitsForTheSecondLaunch) {
    // An ad is loaded and the scene changes, yet nothing is shown, so the flag alone holds the
    // show back. Stored state must carry over the Relaunch for the same steps to show an ad the
    // second time.
    Launch(false);
    EXPECT_EQ(primary->LastInterstitial()->shows, 0);
    EXPECT_EQ(LogCount("AfterLoadShowFullTrue"), 1);
    Relaunch();
    Launch(false);
    EXPECT_EQ(primary->LastInterstitial()->shows, 1);
    EXPECT_EQ(EventCount("Show Admob Interstitial Ads AtEndLoading"), 1);
}

TEST_F(APIAfterLoad, AfterLoadWaitsForAnAvailableInterstitial) {
    engine->Scenes().Register("loading", [] {});
    engine->Scenes().Register("home", [] {});
    engine->Scenes().LoadSceneNow("loading");
    StartedApi();
    engine->Scenes().LoadScene("home");
    // Three seconds without an ad do not cancel the show. It stays pending and goes to whichever
    // network is ready first, here the secondary, since the primary is never filled.
    Seconds(3);
    EXPECT_EQ(primary->LastInterstitial()->shows, 0);
    secondary->ready["video"] = true;
    Frames(2);
    EXPECT_EQ(secondary->shows, std::vector<std::string>{"video"});
}

}  // namespace
}  // namespace zx::test
