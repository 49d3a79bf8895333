// The facade's analytics: both destinations in order, and the texts of the show and click events.
#include "tests/services/ads/AdsFixture.h"

namespace zx::test {
namespace {

using APIAnalytics = AdsTest;

// Each plain event lands in the history twice in a row, first for "analytics" and then for
// "engine", so event i sits at indexes 2 * i and 2 * i + 1: the banner click, event 3, is at 6 and
// 7.
TEST_F(APIAnalytics, EventsReachBothDestinationsInOrder) {
    API* api = MakeApi();
    api->LogEvent("StartLevel_7");
    api->OnAdShowLogEvent("", "Interstitial", "Admob");
    api->OnAdShowLogEvent("AppRefocus", "Video", "Vireo");
    api->OnAdClickLogEvent("Banner", "Admob", 3);
    api->OnLevelCompleteLogEvent("4", 12.5);
    api->OnInAppPurchaseCompleteLogEvent("Pack", "noads", 0.99, "USD");
    // An empty place leaves the text ending in a bare "At", and "AppRefocus" is joined to it
    // without a space. The 12.5, the price and the currency do not appear in the names.
    std::vector<std::string> expected = {"StartLevel_7",
                                         "Show Admob Interstitial Ads At",
                                         "Show Vireo Video Ads AtAppRefocus",
                                         "Click Admob Banner Ads, Click Time 3",
                                         "Level 4 Complete",
                                         "IAP Pack noads Purchase Complete"};
    const auto& history = Analytics::History();
    ASSERT_EQ(history.size(), expected.size() * 2);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(history[2 * i].dest, "analytics");
        EXPECT_EQ(history[2 * i].name, expected[i]);
        EXPECT_TRUE(history[2 * i].params.empty());
        EXPECT_EQ(history[2 * i + 1].dest, "engine");
        EXPECT_EQ(history[2 * i + 1].name, expected[i]);
    }
}

// Two calls must give two entries, not four: events with parameters have no "engine" twin.
TEST_F(APIAnalytics, ParameterEventsGoOnlyToTheAnalyticsService) {
    API* api = MakeApi();
    api->OnUseItemLog("hint");
    api->OnLevelStartLogEvent("12");
    const auto& history = Analytics::History();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].name, "Use Item");
    EXPECT_EQ(history[0].params, nlohmann::json({{"Item Name", "hint"}}));
    EXPECT_EQ(history[1].dest, "analytics");
    EXPECT_EQ(history[1].params.size(), 1u);
    // The level is checked by value alone, so this test does not pin the parameter's key.
    EXPECT_EQ(history[1].params.begin().value(), "12");
}

}  // namespace
}  // namespace zx::test
