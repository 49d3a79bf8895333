// Store pages, sharing and the review prompt through the facade and the simulated review service.
#include "engine/scene/Time.h"
#include "platform/device/RecordingDevice.h"
#include "platform/simulated/SimulatedReviewService.h"
#include "services/store/StoreLinks.h"
#include "services/store/TestRateApp.h"
#include "tests/services/ads/AdsFixture.h"

namespace zx::test {
namespace {

// Tests the facade's ways out to the store, then the in-game review prompt. The store tests call
// one API method and check what the recording device opened, shared or refused, along with the
// rated mark and the flag that the player left the game. The review tests replace the service with
// a simulated one and advance it by hand together with the engine. The order of setup matters:
// device or service first, then the object that uses it.
class StoreTest : public AdsTest {
  protected:
    RecordingDevice* recorder = nullptr;

    // Only tests that call this have a recorder; in the others the pointer stays null. The device
    // takes ownership, so the pointer is copied out before the move.
    void UseRecorder() {
        auto wrapped = std::make_unique<RecordingDevice>(std::make_unique<DeviceFake>());
        recorder = wrapped.get();
        Device::Install(std::move(wrapped));
    }
    API* Api() {
        return MakeApi(BothNetworks(), [](API& api) {
            api.packageId = "com.zorvex.game";
            api.URL_MORE_ANDROID = "https://play.google.com/store/apps/dev?id=12345";
        });
    }
};

TEST_F(StoreTest, RateOpensTheStorePageEachTimeAndMarksItRated) {
    UseRecorder();
    API* api = Api();
    api->RateApp();
    api->RateApp();
    EXPECT_EQ(recorder->opened,
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.zorvex.game",
                                        "https://play.google.com/store/apps/details?id=com.zorvex.game"}));
    // The pages open on both calls, so the mark records the rating without blocking another one.
    EXPECT_EQ(Prefs::GetInt("IsRate", 0), 1);
    EXPECT_TRUE(api->IsAdsLeaveApp);
}

TEST_F(StoreTest, ARatingPageThatDidNotOpenIsNotMarkedRatedNorSkipsTheRefocusAd) {
    API* api = Api();  // the plain fake device opens nothing
    api->RateApp();
    // Checks that the key is absent, because reading it with a default of 0 could not tell a
    // missing mark from a stored zero.
    EXPECT_FALSE(Prefs::HasKey("IsRate"));
    EXPECT_FALSE(api->IsAdsLeaveApp);
}

TEST_F(StoreTest, RateWithoutAPackageIdOpensNothingAndCountsNothing) {
    UseRecorder();
    API* api = Api();
    // The id is cleared after setup, so the test depends on RateApp reading it at the time of the
    // call.
    api->packageId = "";
    api->RateApp();
    // The message calls front() on a list expected to be empty. That is sound because GoogleTest
    // evaluates the message only when the check fails, and then the list has an entry.
    EXPECT_TRUE(recorder->opened.empty()) << recorder->opened.front();
    EXPECT_FALSE(Prefs::HasKey("IsRate"));
    EXPECT_FALSE(api->IsAdsLeaveApp);
}

TEST_F(StoreTest, MoreGamesOpensTheDeveloperPageAndLeavesTheGame) {
    UseRecorder();
    API* api = Api();
    api->MoreGame();
    EXPECT_EQ(recorder->opened,
              (std::vector<std::string>{"https://play.google.com/store/apps/dev?id=12345"}));
    EXPECT_TRUE(api->IsAdsLeaveApp);
}

TEST_F(StoreTest, ShareHandsOverTheStoreLinkAndRaisesTheNote) {
    UseRecorder();
    API* api = Api();
    std::vector<std::string> notes;
    api->onShared.Subscribe([&](const std::string& text) { notes.push_back(text); });
    api->ShareApp();
    EXPECT_EQ(recorder->shared,
              (std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.zorvex.game"}));
    // Listeners receive exactly the text handed to the device, once per share.
    EXPECT_EQ(notes, recorder->shared);
}

TEST_F(StoreTest, AnAddressThatIsNotHttpsIsNeverOpened) {
    UseRecorder();
    API* api = Api();
    api->URL_MORE_ANDROID = "file:///etc/passwd";
    api->MoreGame();
    EXPECT_TRUE(recorder->opened.empty());
    // The device is still asked and turns the address down. The refusal must reach the API too, or
    // it would count as leaving the game.
    EXPECT_EQ(recorder->refused, (std::vector<std::string>{"file:///etc/passwd"}));
    EXPECT_FALSE(api->IsAdsLeaveApp);
}

TEST(StoreLinks, MarketAddressesBecomeTheStoresWebPage) {
    // A rating address is rewritten to the given host with its package kept, while an https
    // address passes through untouched, whatever host is given.
    EXPECT_EQ(StoreLinks::WebAddress(StoreLinks::RatingAddress("com.a"), "store.test"),
              "https://store.test/store/apps/details?id=com.a");
    EXPECT_EQ(StoreLinks::WebAddress("https://x.test/", "store.test"), "https://x.test/");
}

// Review::Install owns the service, and the service pointer here only watches it. It stays valid
// until TearDown installs null, which happens after the engine and its component are gone.
class ReviewTest : public AdsTest {
  protected:
    SimulatedReviewService* service = nullptr;
    TestRateApp* rate = nullptr;

    void Make(bool succeed) {
        SimulatedReviewSettings settings;
        settings.succeed = succeed;
        settings.latency = 0.5;
        auto simulated = std::make_unique<SimulatedReviewService>(settings);
        service = simulated.get();
        // The service is installed before the component exists, so the component can never meet an
        // empty place.
        Review::Install(std::move(simulated));
        Engine::BuildScope scope(*engine);
        rate = NewObject("Rate")->AddComponent<TestRateApp>();
    }
    void TearDown() override {
        engine.reset();
        Review::Install(nullptr);
        AdsTest::TearDown();
    }
    // The step count is cut to a whole number, so a time shorter than one sixtieth of a second
    // runs nothing.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            engine->Step(1.0 / 60);
            // The service has no clock of its own. It is ticked after each step, so it sees the
            // time the engine has just reached.
            service->Tick(Time::realtimeSinceStartup);
        }
    }
};

TEST_F(ReviewTest, ASuccessfulRequestLaunchesThePromptUntilThePlayerAnswers) {
    Make(true);
    rate->ShowTheReview();
    // The request takes 0.5 seconds. At 0.2 it is still pending, and the next run brings the total
    // to 0.7, past the answer.
    Run(0.2);
    EXPECT_FALSE(service->IsPromptShown()) << "the request is still under way";
    Run(0.5);
    ASSERT_TRUE(service->IsPromptShown());
    EXPECT_TRUE(rate->IsReviewing());
    EXPECT_TRUE(service->Answer(true));
    // The answer reaches the service at once, but the component needs a few more steps to notice
    // that the prompt has ended.
    Run(0.1);
    EXPECT_FALSE(rate->IsReviewing());
    EXPECT_EQ(service->rated, 1);
}

TEST_F(ReviewTest, AFailedRequestLaunchesNothing) {
    Make(false);
    rate->ShowTheReview();
    // Well past the 0.5 second delay, so zero launches means the request failed, not that it is
    // still waiting.
    Run(1);
    EXPECT_EQ(service->launches, 0);
    EXPECT_EQ(rate->failed, 1);
    EXPECT_FALSE(rate->IsReviewing());
}

TEST_F(ReviewTest, ASecondRequestWhileOneIsPendingIsIgnored) {
    Make(true);
    rate->ShowTheReview();
    // No time passes between the two calls, so the first request is certainly still pending.
    rate->ShowTheReview();
    Run(1);
    EXPECT_EQ(service->requests, 1);
    EXPECT_EQ(service->launches, 1);
}

}  // namespace
}  // namespace zx::test
