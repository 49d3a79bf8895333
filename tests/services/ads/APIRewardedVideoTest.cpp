// Rewarded-video policy: the answer the caller gets, network choice, load retries and click counting.
#include "tests/services/ads/AdsFixture.h"

namespace zx::test {
namespace {

using APIRewardedVideo = AdsTest;

struct AnswerCase {
    const char* name;
    std::vector<std::string> events;  // raised in one frame by the primary network
    // This is a list rather than a single bool, so that a missing answer or a second one fails the
    // comparison as well as a wrong one.
    std::vector<bool> expected;
};

class APIRewardedAnswers : public AdsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(APIRewardedAnswers, CallbackRunsOnceOneFrameLater) {
    API* api = StartedApi();
    FillPrimary();
    std::vector<bool> answers;
    api->ShowRewardedVideo("", [&](bool earned) { answers.push_back(earned); });
    EXPECT_EQ(primary->rewarded->shows, 1);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"Show Admob Video Ads At"});
    for (const std::string& event : GetParam().events) {
        if (event == "rewarded") {
            primary->rewarded->Reward();
        } else {
            primary->rewarded->Close();
        }
    }
    // The network's events only record the outcome; the caller hears of it on the next engine
    // step. The three further frames below show that the answer is not repeated.
    EXPECT_TRUE(answers.empty());
    Frames(1);
    EXPECT_EQ(answers, GetParam().expected);
    Frames(3);
    EXPECT_EQ(answers, GetParam().expected);
}

// The order within the frame decides the answer. A reward counts only if it comes before the
// close, so "closed" followed by "rewarded" still gives false.
INSTANTIATE_TEST_SUITE_P(Cases, APIRewardedAnswers,
                         ::testing::Values(AnswerCase{"RewardedThenClosed", {"rewarded", "closed"}, {true}},
                                           AnswerCase{"ClosedThenRewarded", {"closed", "rewarded"}, {false}},
                                           AnswerCase{"ClosedOnly", {"closed"}, {false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no video loaded there is nothing to wait for, so false arrives before ShowRewardedVideo
// returns. The callback and its trigger stay set afterwards, and the following frames must not run
// it a second time.
TEST_F(APIRewardedVideo, NoNetworkAnswersFalseInsideTheCall) {
    API* api = StartedApi();
    std::vector<bool> answers;
    api->ShowRewardedVideo("", [&](bool earned) { answers.push_back(earned); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(api->triggerCompleteMethod);
    EXPECT_TRUE(static_cast<bool>(api->OnCompleteMethod));
    Frames(2);
    EXPECT_EQ(answers.size(), 1u);
}

// Removing ads does not cover videos the player chooses to watch. A null callback is accepted
// here.
TEST_F(APIRewardedVideo, RemovedAdsStillShowRewardedVideos) {
    API* api = StartedApi();
    api->RemoveAds();
    FillPrimary();
    api->ShowRewardedVideo("", nullptr);
    EXPECT_EQ(primary->rewarded->shows, 1);
}

// Listing only the secondary network sends each show to it. Finished answers true and Skipped
// answers false, while Failed gives no answer at all, so three shows leave two answers.
TEST_F(APIRewardedVideo, SecondaryFinishResultsGiveTheAnswer) {
    APIInfo info = BothNetworks();
    info.AdNetworkCalls = {AdNetworkType::VIREO};
    API* api = StartedApi(info);
    std::vector<bool> answers;
    // Each round marks the secondary video ready again before showing it. A failed ASSERT leaves
    // only this lambda, not the whole test.
    auto show = [&] {
        secondary->ready["rewardedVideo"] = true;
        api->ShowRewardedVideo("Test", [&](bool earned) { answers.push_back(earned); });
        ASSERT_EQ(secondary->showing, "rewardedVideo");
    };
    show();
    secondary->Finish(ShowResult::Finished);
    Frames(1);
    show();
    secondary->Finish(ShowResult::Skipped);
    Frames(1);
    show();
    secondary->Finish(ShowResult::Failed);
    Frames(3);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(LogCount("GetGift"), 1);
    EXPECT_EQ(LogCount("NotGetGift"), 1);
    // The placement text is appended to the event name without a space, so "Test" gives "AtTest".
    EXPECT_EQ(EventCount("Show Vireo Video Ads AtTest"), 3);
}

// With the waterfall off, the choice follows AdNetworkCallNumsVideo. One call for each network
// gives the order A, V, A, V.
TEST_F(APIRewardedVideo, RotationAlternatesAndAnEmptyListAnswersFalse) {
    APIInfo info = BothNetworks();
    info.IsUseWaterFall = false;
    API* api = StartedApi(info);
    std::string shown;
    for (int turn = 0; turn < 4; ++turn) {
        // Both networks are made ready on every turn, so the alternation comes from the rotation
        // and not from one of them being empty.
        FillPrimary();
        secondary->ready["rewardedVideo"] = true;
        api->ShowRewardedVideo("", nullptr);
        if (primary->rewarded->showing) {
            shown += 'A';
            primary->rewarded->Close();
        } else if (secondary->showing == "rewardedVideo") {
            shown += 'V';
            secondary->Finish(ShowResult::Finished);
        }
        Frames(1);
    }
    EXPECT_EQ(shown, "AVAV");

    Relaunch();
    // The stored record wins over the build record at launch, so without this the relaunch would
    // still use the old, filled list.
    Prefs::DeleteKey("APIInfo");
    info.AdNetworkCallNumsVideo.clear();
    api = StartedApi(info);
    FillPrimary();
    std::vector<bool> answers;
    api->ShowRewardedVideo("", [&](bool earned) { answers.push_back(earned); });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(primary->rewarded->shows, 0);
}

// The request count runs as follows: 1 at start, 2 after the first failure, still 2 after the
// second, 3 by the direct request, 4 after the close and 5 after a new failure. The last retry is
// allowed because the successful load set the retry counter back to 0.
TEST_F(APIRewardedVideo, FailedLoadIsRetriedOnceUntilALoadSucceeds) {
    API* api = StartedApi();
    auto& video = *primary->rewarded;
    ASSERT_EQ(video.loadRequests, std::vector<std::string>{"reward-1"});
    video.CompleteLoad(false);
    EXPECT_EQ(video.loadRequests.size(), 2u);
    video.CompleteLoad(false);
    EXPECT_EQ(video.loadRequests.size(), 2u);
    api->RequestRewardBasedVideo();
    video.CompleteLoad(true);
    EXPECT_EQ(api->currentRetryRewardedVideo, 0);
    api->ShowRewardedVideo("", nullptr);
    video.Close();
    EXPECT_EQ(video.loadRequests.size(), 4u);
    video.CompleteLoad(false);
    EXPECT_EQ(video.loadRequests.size(), 5u);
}

// A click is a leave-application event between opening and close. Three rounds count 1, 2 and 3,
// and after the third a direct request no longer reaches the network.
TEST_F(APIRewardedVideo, ClicksAreCountedWhileOpenAndStopRequestsAtTheCap) {
    API* api = StartedApi();
    auto& video = *primary->rewarded;
    for (int click = 1; click <= 3; ++click) {
        // Showing uses up the loaded video, so a pending request is completed before the next
        // round.
        if (!video.loaded) {
            video.CompleteLoad(true);
        }
        api->ShowRewardedVideo("", nullptr);
        video.OnAdOpening.Raise();
        video.OnAdLeavingApplication.Raise();
        EXPECT_EQ(api->countClickVideo(), click);
        video.Close();
        video.OnAdLeavingApplication.Raise();  // closed: no longer counted
        EXPECT_EQ(api->countClickVideo(), click);
        Frames(1);
    }
    EXPECT_EQ(EventCount("Click Admob Video Ads, Click Time 3"), 1);
    size_t requests = video.loadRequests.size();
    api->RequestRewardBasedVideo();
    EXPECT_EQ(video.loadRequests.size(), requests);
}

TEST_F(APIRewardedVideo, AvailabilityFollowsEitherNetwork) {
    API* api = StartedApi();
    EXPECT_FALSE(api->IsRewardVideoAvailable());
    secondary->ready["rewardedVideo"] = true;
    EXPECT_TRUE(api->IsRewardVideoAvailable());
    // Turning the secondary network off again leaves the primary as the only source for the checks
    // that follow.
    secondary->ready["rewardedVideo"] = false;
    FillPrimary();
    EXPECT_TRUE(api->IsRewardVideoAvailable());
    EXPECT_TRUE(api->IsRewardVideoAdmobAvailable());
}

}  // namespace
}  // namespace zx::test
