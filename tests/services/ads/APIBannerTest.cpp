// Banner: the primary banner, the secondary fallback, the daily click cap and removed ads.
#include "tests/services/ads/AdsFixture.h"

namespace zx::test {
namespace {

using APIBanner = AdsTest;

// Sets the flag and requests nothing itself, so the first banner these tests find comes from the
// start, not from a call to ShowBanner.
API* WithBanner(API& api) {
    api.isStartBanner = true;
    return &api;
}

TEST_F(APIBanner, StartBannerRequestsThePrimaryBannerAtTheBottom) {
    StartedApi(BothNetworks(), [](API& a) { WithBanner(a); });
    ASSERT_EQ(primary->banners.size(), 1u);
    EXPECT_EQ(primary->LastBanner()->unitId, "banner-1");
    EXPECT_EQ(primary->LastBanner()->loadRequests, 1);
    EXPECT_TRUE(secondary->bannerShows.empty());
}

TEST_F(APIBanner, FailedPrimaryBannerFallsBackToTheSecondaryOnceItIsInitialised) {
    // Holds the secondary back so that the primary's failure arrives first. The fallback must then
    // stay pending, ten frames here, and go out within two frames of the secondary becoming
    // initialised.
    secondary->initializeAtOnce = false;
    API* api = StartedApi(BothNetworks(), [](API& a) { WithBanner(a); });
    primary->LastBanner()->CompleteLoad(false);
    EXPECT_FALSE(api->bannerLoaded);
    Frames(10);
    EXPECT_TRUE(secondary->bannerShows.empty());
    secondary->initialized = true;
    Frames(2);
    EXPECT_EQ(secondary->bannerShows, std::vector<std::string>{"banner"});
    // The whole list is compared, so the number of position calls, three, is pinned as well as
    // their value.
    EXPECT_EQ(secondary->bannerPositions,
              (std::vector<BannerPosition>{BannerPosition::BottomCenter, BannerPosition::BottomCenter,
                                           BannerPosition::BottomCenter}));
}

TEST_F(APIBanner, PrimaryOffShowsTheSecondaryAndStillRequestsAPrimaryBanner) {
    APIInfo info = BothNetworks();
    info.IsUseAdmob = false;
    StartedApi(info, [](API& a) { WithBanner(a); });
    Frames(2);
    EXPECT_EQ(secondary->bannerShows.size(), 1u);
    ASSERT_EQ(primary->banners.size(), 1u);
    EXPECT_EQ(primary->LastBanner()->unitId, "banner-1");
    // The primary banner is requested even when switched off, and its failure asks the secondary
    // for a second show.
    primary->LastBanner()->CompleteLoad(false);
    Frames(2);
    EXPECT_EQ(secondary->bannerShows.size(), 2u);
}

TEST_F(APIBanner, SecondaryBannerOffMeansNoFallback) {
    APIInfo info = BothNetworks();
    // This switch alone stops the fallback; the rest of the record stays as BothNetworks gives it.
    info.IsUseVireoBanner = false;
    StartedApi(info, [](API& a) { WithBanner(a); });
    primary->LastBanner()->CompleteLoad(false);
    Frames(3);
    EXPECT_TRUE(secondary->bannerShows.empty());
}

TEST_F(APIBanner, ThirdPrimaryClickHidesTheBannerForTheDay) {
    API* api = StartedApi(BothNetworks(), [](API& a) { WithBanner(a); });
    auto* banner = primary->LastBanner();
    banner->CompleteLoad(true);
    banner->OnAdLeavingApplication.Raise();  // not opened: not a click
    EXPECT_EQ(api->countClickBanner(), 0);
    // Visibility is checked before each click, so clicks 1 and 2 must leave the banner up and the
    // third must take it down.
    for (int click = 1; click <= 3; ++click) {
        EXPECT_TRUE(banner->visible);
        banner->Click();
        EXPECT_EQ(api->countClickBanner(), click);
    }
    EXPECT_EQ(EventNames().back(), "Click Admob Banner Ads, Click Time 3");
    EXPECT_FALSE(banner->visible);
    // Reaching the cap hides the banner but keeps the object, and the following ShowBanner must
    // not reveal it.
    EXPECT_FALSE(banner->destroyed);
    EXPECT_TRUE(api->IsAdsLeaveApp);
    EXPECT_FALSE(api->isOpeningBanner);
    api->ShowBanner();
    EXPECT_FALSE(banner->visible);

    // The clock is not moved, so it is still the same day: the count of 3 has to survive the
    // relaunch and keep the start from requesting a banner.
    Relaunch();
    StartedApi(BothNetworks(), [](API& a) { WithBanner(a); });
    EXPECT_TRUE(primary->banners.empty());
}

TEST_F(APIBanner, SecondaryBannerClicksCountWithoutHiding) {
    APIInfo info = BothNetworks();
    info.IsUseAdmob = false;
    API* api = StartedApi(info, [](API& a) { WithBanner(a); });
    Frames(2);
    // These clicks feed the same counter as the primary's, yet the third one leaves the secondary
    // visible. The cap still tells on the next ShowBanner, which adds no show to the one already
    // made.
    for (int click = 1; click <= 3; ++click) {
        secondary->ClickBanner();
    }
    EXPECT_EQ(api->countClickBanner(), 3);
    EXPECT_EQ(EventCount("Click Vireo Banner Ads, Click Time 3"), 1);
    EXPECT_TRUE(secondary->bannerVisible);
    api->ShowBanner();
    Frames(2);
    EXPECT_EQ(secondary->bannerShows.size(), 1u);
}

TEST_F(APIBanner, RemovedAdsHideAtOnceAndNeverShowAgain) {
    API* api = StartedApi(BothNetworks(), [](API& a) { WithBanner(a); });
    primary->LastBanner()->CompleteLoad(true);
    api->RemoveAds();
    EXPECT_FALSE(primary->LastBanner()->visible);
    EXPECT_EQ(secondary->bannerHides, 1);
    api->ShowBanner();
    EXPECT_FALSE(primary->LastBanner()->visible);
    // Still one banner: after RemoveAds, ShowBanner neither reveals the loaded one nor requests
    // another.
    EXPECT_EQ(primary->banners.size(), 1u);
}

// A loaded banner survives HideBanner and is reused, so the count of banners stays at one; an
// unloaded one is destroyed instead.
TEST_F(APIBanner, HiddenBannerIsShownAgainByTheNextShow) {
    API* api = StartedApi(BothNetworks(), [](API& a) { WithBanner(a); });
    primary->LastBanner()->CompleteLoad(true);
    api->HideBanner();
    EXPECT_FALSE(primary->LastBanner()->visible);
    api->ShowBanner();
    EXPECT_TRUE(primary->LastBanner()->visible);
    EXPECT_TRUE(api->bannerLoaded);
    EXPECT_EQ(primary->banners.size(), 1u);
}

TEST_F(APIBanner, UnloadedBannerIsDestroyedOnHide) {
    API* api = StartedApi(BothNetworks(), [](API& a) { WithBanner(a); });
    api->HideBanner();
    EXPECT_TRUE(primary->LastBanner()->destroyed);
    // bannerView still tests true after the destroy, so a set view does not prove that the banner
    // is alive.
    EXPECT_TRUE(api->bannerView);
}

TEST_F(APIBanner, BannerTypeChoosesTheSize) {
    struct Case {
        int type;
        AdSize::Kind kind;
    };
    // Type 5 lies past the last enumerator, 2, and must get the anchored adaptive size just as 2
    // does.
    for (Case c : {Case{0, AdSize::Kind::Standard}, Case{1, AdSize::Kind::Smart},
                   Case{2, AdSize::Kind::AnchoredAdaptive}, Case{5, AdSize::Kind::AnchoredAdaptive}}) {
        APIInfo info = BothNetworks();
        info.bannerType = static_cast<BannerType>(c.type);
        // Stored values outlive a Relaunch, so whatever the previous round left under this key is
        // dropped before the next record is used.
        Prefs::DeleteKey("APIInfo");
        StartedApi(info, [](API& a) { WithBanner(a); });
        EXPECT_EQ(primary->LastBanner()->size.kind, c.kind) << c.type;
        Relaunch();
    }
}

}  // namespace
}  // namespace zx::test
